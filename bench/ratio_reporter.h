// Prints, after the usual table, each benchmark's time as a multiple of
// its floor: a run named "BM_X/N" is divided by "BM_Floor/N" for every pair
// given. Used by the benchmarks whose goal is a ratio to a floor measured in
// the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Pairs of (benchmark, floor) names without their arguments.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : _pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            const std::string base = name.substr(0, slash);
            const std::string arg = slash == std::string::npos ? "" : name.substr(slash);
            _times[base][arg] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [measured, floor] : _pairs) {
            for (const auto& [arg, time] : _times[measured]) {
                const auto it = _times[floor].find(arg);
                if (it != _times[floor].end() && it->second > 0.0) {
                    std::printf("ratio %s%s / %s%s = %.2fx\n", measured.c_str(), arg.c_str(),
                                floor.c_str(), arg.c_str(), time / it->second);
                }
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> _pairs;
    std::map<std::string, std::map<std::string, double>> _times;
};

// Runs the benchmarks of this program and prints the ratios.
inline int RunWithRatios(int argc, char** argv,
                         std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
