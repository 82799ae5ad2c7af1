// With BENCH_ITERATIONS=N in the environment, a benchmark registered with
// ->Apply(FixedIterationsFromEnvironment) runs exactly N iterations in one
// run instead of as many as its minimum time needs. Instruction and cache
// counts (scripts/bench-cache) compare two such runs, so both must do the
// same work; timings ignore it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

inline void FixedIterationsFromEnvironment(benchmark::internal::Benchmark* bench) {
    const char* text = std::getenv("BENCH_ITERATIONS");
    if (text == nullptr || *text == '\0') {
        return;
    }
    char* end = nullptr;
    const long long count = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || count <= 0) {
        return;  // not a count: the benchmark is timed as usual
    }
    bench->Iterations(static_cast<benchmark::IterationCount>(count));
}
