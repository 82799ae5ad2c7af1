// The game program's flags. Parsing never exits or prints: it returns the
// options or an error text, and the program prints usage and exits 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct GameOptions {
    enum class WindowMode { Default, Windowed, Fullscreen };

    WindowMode windowMode = WindowMode::Default;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    std::string dataDir;  // empty: the user's preferences folder
    // Test hooks of the local services; empty in a player's run, which then
    // also ignores a deployment.json in the data folder.
    std::string servicesFile;
    bool headless = false;
    std::optional<double> maxSeconds;
    // Headless display rate and whether its frame times wobble about it, so
    // tests can play the game as a 30, 60 or 144 Hz screen would.
    int fps = 60;
    bool frameJitter = false;
    // Battle replays: where this run's battles are written, and the one to
    // play back (at replaySpeed times real time).
    std::string recordFile;
    std::string replayFile;
    int replaySpeed = 1;
    std::string scriptFile;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string reportFile;
    std::string logLevel = "info";
    std::string contentDir;  // empty: the content folder found next to the program
    // Battle watching: faction and level index of the catalogue, and the bot.
    std::optional<std::pair<int, int>> startLevel;
    // Build this scene first instead of the start-up scene (development scenes).
    std::optional<int> startScene;
    bool autoplay = false;
    // A creative level's share code: start-up goes on into the editor with it.
    std::string creativeCode;
    bool help = false;
};

struct ParseResult {
    std::optional<GameOptions> options;
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText(const std::string& program);

}  // namespace engine
