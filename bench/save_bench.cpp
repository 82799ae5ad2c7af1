// The save document of a well-played game (four factions of twenty levels
// and five units each, every item and attack counted, the day's records,
// a few store transactions): building and writing it as the game does,
// against a raw nlohmann dump of the very same tree, which is the floor.
// Goal: <= 1.5x the floor.
#include "persistence/save_manager.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

SaveManager::SaveData PlayedGame() {
    SaveManager::SaveData data;
    data.TotalPlaytime = 123456.75f;
    data.SpecialCurrencyAmount = 420;
    data.RegularCurrencyAmount = 98765;
    for (int f = 0; f < 4; ++f) {
        SaveManager::FactionSaveData faction("Faction " + std::to_string(f));
        for (int l = 0; l < 20; ++l) {
            faction.Levels.emplace_back(
                l, SaveManager::LevelSaveData("Level " + std::to_string(l), l % 4));
        }
        for (int u = 0; u < 5; ++u) {
            faction.Units.emplace_back(
                u, SaveManager::UnitSaveData("Unit " + std::to_string(u), u % 3, u + 1));
        }
        data.Factions.emplace_back(f, std::move(faction));
    }
    data.PlaceableItemsAmount = std::vector<int>{3, 0, 7};
    data.SpecialAttacksAmount = std::vector<int>{1, 2, 0};
    data.StarRewardsClaimed = std::vector<bool>(12, true);
    for (int i = 0; i < 6; ++i) {
        data.StoreTransactionIDs->push_back("transaction-" + std::to_string(1000 + i));
    }
    data.arenaLevelReached = 17;
    return data;
}

void BM_SaveDocument(benchmark::State& state) {
    const SaveManager::SaveData data = PlayedGame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = SaveManager::ConvertToJson(data);
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_RawDumpFloor(benchmark::State& state) {
    const auto text = SaveManager::ConvertToJson(PlayedGame());
    const nlohmann::ordered_json tree = nlohmann::ordered_json::parse(text.value_or("{}"));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string dumped = tree.dump();
        bytes = dumped.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawDumpFloor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"BM_SaveDocument", "BM_RawDumpFloor"}});
}
