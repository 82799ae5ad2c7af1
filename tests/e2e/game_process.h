// Runs the game program as a child process for end-to-end tests and reads
// what it leaves behind: exit code, output, report and screenshots.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the game with args; the working folder is dir.
RunResult RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir);
// The same for another program of the build. Its error output joins
// `output` unless withErrors is false (then `output` is what it printed
// alone, for example a document to parse).
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir, bool withErrors = true);
// The save tool of the build (put, get, new…), run in dir.
RunResult RunSavetool(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      bool withErrors = true);

nlohmann::json ReadJsonFile(const std::filesystem::path& file);
void WriteTextFile(const std::filesystem::path& file, const std::string& text);

struct Pixel {
    std::uint8_t r, g, b, a;
};

class Image final {
public:
    // Empty (Width() == 0) when the file cannot be read.
    explicit Image(const std::filesystem::path& png);
    int Width() const { return _width; }
    int Height() const { return _height; }
    Pixel At(int x, int y) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace e2e
