// What a battle costs in the balance simulator against the same battle in
// `game --headless --start-level 0:0 --autoplay`: both as whole processes
// from a fresh save (start-up included), then the simulator's cost per
// battle over the Humans campaign, where one world plays all twelve and the
// start-up is paid once. Goal: a simulator battle costs no more than a
// headless game run of it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool RunQuietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

// A data folder of a player past the tutorial, fresh for each run.
std::string FreshDataFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "balance-bench-data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json")
        << R"({"TutorialCompleted": 1, "PreRegisterShowedFerrowind": 1})";
    return dir.string();
}

void GameHeadlessBattle(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string data = FreshDataFolder();
        state.ResumeTiming();
        if (!RunQuietly({GAME_PROGRAM, "--headless", "--data-dir", data, "--start-level", "0:0",
                         "--autoplay"})) {
            state.SkipWithError("the game run failed");
        }
    }
}

void SimulatorBattles(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string battles = std::to_string(state.range(0));
    for (auto _ : state) {
        // Exit 1 only says a level was left unplayed by the battle limit.
        if (!RunQuietly({BALANCE_PROGRAM, "--seeds", "1", "--factions", "Humans", "--no-arena",
                         "--quiet", "--max-battles", battles})) {
            state.SkipWithError("the balance run failed");
        }
    }
    state.counters["battles"] = static_cast<double>(state.range(0));
    state.counters["perBattle"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(GameHeadlessBattle)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(SimulatorBattles)
    ->Arg(1)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
