// What the balance run found, level by level over all seeds: win rate on the
// first try, the stars, battle length, coins and the army by then, and the
// first level the modelled player could not pass. Printed as a table, written
// as JSON for tools and as an SVG chart for a designer.
#pragma once

#include "attempt.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

struct LevelSummary {
    std::string Mode;
    int Faction = -1;
    int Level = 0;
    std::string Name;
    int Seeds = 0;  // seeds that reached this level
    // Both on the first try: a player who loses and comes back stronger is
    // not the measure of a level.
    double WinRate = 0.0;
    double ThreeStarRate = 0.0;
    std::array<int, 4> FirstStars{};  // seeds by their first try's stars (0: lost)
    double MeanSeconds = 0.0;
    double CoinsAfter = 0.0;
    double CoinsEarned = 0.0;
    double CoinsSpent = 0.0;
    struct Unit {
        std::string Name;
        double Level = 0.0;  // mean over the seeds that own it
        double Owned = 0.0;  // part of the seeds that own it
    };
    std::vector<Unit> Units;
    bool Passed = true;  // every seed that reached it won it in the end
};

struct BalanceReport {
    std::vector<std::string> FactionNames;
    std::vector<LevelSummary> Levels;  // campaign by faction and index, then the arena
    int FirstNotPassed = -1;           // index into Levels
};

BalanceReport Summarise(const std::vector<Attempt>& attempts,
                        std::vector<std::string> factionNames);
std::string ReportTable(const BalanceReport& report);
nlohmann::ordered_json ReportJson(const BalanceReport& report);
std::string ReportChart(const BalanceReport& report);
