// What it takes to play a battle again: where the game's randomness stood
// when it began, the level, a hash of the content it ran on, the progress it
// started from (the save document itself), and every command the player gave
// with the tick it takes effect at; then how it ended. Written as one JSON
// file (a replay) or as a log that grows a line per command (the running
// battle's, for resuming after the game was killed). Plain data; parsing
// rejects anything damaged whole and says why.
#pragma once

#include "platform/runtime/random.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BattleCommand {
    enum class Kind : std::int32_t { Unit, Item, Special, Boost, Pause, Resume, Restart };

    // Ticks since the battle began (the first tick of the battle is 1); the
    // command is carried out at the start of that tick, before anything moves.
    std::int64_t Tick = 0;
    Kind What = Kind::Unit;
    int Index = -1;  // unit slot, item kind or special attack kind
    int Lane = -1;   // units and items
    float X = 0.0f;  // items: world x along the lane

    bool operator==(const BattleCommand&) const = default;
    // "tick 120: unit 2 to lane 1", for divergence reports.
    std::string Describe() const;
    // Whether replaying it changes the battle (pause and resume stop and
    // restart the ticks and change nothing else).
    bool Simulated() const { return What != Kind::Pause && What != Kind::Resume; }
};

struct BattleReplay {
    static constexpr int kFormat = 1;

    int Format = kFormat;
    std::string GameVersion;
    engine::Random::State Randomness;
    // Scaled seconds the physics had gathered towards its next step.
    double PhysicsPhase = 0.0;
    int LevelType = 0;
    int Faction = -1;
    int Level = -1;
    std::string ContentHash;
    std::string SaveDocument;
    bool Autoplay = false;
    std::vector<BattleCommand> Commands;
    // How it ended: "won", "lost", or "none" while it runs or when it was left.
    std::string Result = "none";
    std::string Checksum;
    std::int64_t EndTick = 0;

    std::string ToJson() const;
    static std::optional<BattleReplay> FromJson(std::string_view text, std::string& error);

    // The growing log: a first line with everything but the commands and the
    // end, then one line per command. A last line cut short by a kill is
    // left out; any other damage rejects the log.
    std::string LogHeader() const;
    static std::string LogLine(const BattleCommand& command);
    static std::optional<BattleReplay> FromLog(std::string_view text, std::string& error);
};

// A fingerprint of what a battle simulates with: every JSON file of the
// content's catalogue, templates and physics, by path and bytes, as 16 hex
// digits. Empty when the folder cannot be read.
std::string BattleContentHash(const std::filesystem::path& contentDir);
