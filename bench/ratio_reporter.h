// Prints, after the usual table, each benchmark's time as a multiple of
// its floor: for a pair of names without arguments, a run "BM_X/N" is
// divided by "BM_Floor/N"; a pair of full names ("BM_X/1000", "BM_X/500")
// divides just those. Used by the benchmarks whose goal is a ratio to a
// floor measured in the same run.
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
            _byName[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [measured, floor] : _pairs) {
            if (measured.find('/') != std::string::npos) {
                // With repetitions, the medians are compared too.
                for (const std::string suffix : {"", "_median"}) {
                    const std::string a = measured + suffix;
                    const std::string b = floor + suffix;
                    if (_byName.count(a) != 0 && _byName[b] > 0.0) {
                        std::printf("ratio %s / %s = %.2fx\n", a.c_str(), b.c_str(),
                                    _byName[a] / _byName[b]);
                    }
                }
                continue;
            }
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
    std::map<std::string, double> _byName;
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
