/*
 * Runs programs through the shell, captures what they print and loads the files they leave behind.
 * RunGame and RunSavetool both go through RunProgram, which returns only after the child has
 * ended, so its report and screenshots can be read straight afterwards. The file helpers do not
 * throw on a missing file: JSON comes back discarded and an Image stays at size 0.
 */
#include "e2e/game_process.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// Nothing is expanded inside single quotes, so only the quote itself needs care: it's becomes
// 'it'\''s'. An empty argument survives as ''.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

RunResult RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    return RunProgram(GAME_BINARY, args, dir);
}

RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir, bool withErrors) {
    // The folder changes first, so a relative program path would be looked up from dir.
    std::string command = "cd " + Quote(dir.string()) + " && " + Quote(program.string());
    for (const auto& a : args) {
        command += " " + Quote(a);
    }
    command += withErrors ? " 2>&1" : " 2>/dev/null";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // exitCode keeps its initial -1, which no expected code matches.
    if (pipe == nullptr) {
        result.output = "cannot start the game";
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // A child killed by signal 11 gives 128 + 11 = 139, the number a shell reports too.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunResult RunSavetool(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      bool withErrors) {
    return RunProgram(SAVETOOL_BINARY, args, dir, withErrors);
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}

Image::Image(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr) {
        return;
    }
    // RGBA32 means the byte order R, G, B, A on any platform, which At() relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return;
    }
    _width = rgba->w;
    _height = rgba->h;
    _rgba.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    for (int y = 0; y < _height; ++y) {
        // Rows are copied one by one because pitch may exceed width * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + _width * 4,
                  _rgba.begin() + static_cast<std::ptrdiff_t>(y) * _width * 4);
    }
    SDL_FreeSurface(rgba);
}

// For a width of 1920, At(300, 60) starts at byte (60 * 1920 + 300) * 4 = 462000. Coordinates must
// lie inside the image.
Pixel Image::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {_rgba[i], _rgba[i + 1], _rgba[i + 2], _rgba[i + 3]};
}

}  // namespace e2e
