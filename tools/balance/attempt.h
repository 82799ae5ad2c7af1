// One battle the modelled player fought, as a worker writes it and the
// report reads it back: where, which try, the outcome, and the player's
// coins and army at that moment.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct UnitLevel {
    std::string Name;
    int Level = 1;
};

struct Attempt {
    std::string Mode;  // "campaign" or "arena"
    int Faction = 0;   // catalogue index; -1 in the arena
    int Level = 0;     // catalogue index in the campaign, ladder number in the arena
    std::string Name;
    std::uint64_t Seed = 0;  // the player's seed
    int Try = 1;             // 1 for the first battle of this level
    bool Replay = false;     // an earlier level played again for coins
    bool Won = false;
    int Stars = 0;
    double Seconds = 0.0;
    int CoinsAfter = 0;            // balance once the rewards are credited
    long long CoinsEarned = 0;     // all credited so far
    long long CoinsSpent = 0;      // all spent so far
    bool GaveUp = false;           // the last try the player had for this level
    std::vector<UnitLevel> Units;  // the army it fought with
};

nlohmann::json ToJson(const Attempt& attempt);
Attempt AttemptFromJson(const nlohmann::json& json);
