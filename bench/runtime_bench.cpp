// Frame-loop cost of the entity runtime: per entity with one trivial Update,
// and per running routine waiting on scaled time.
#include "platform/runtime/world.h"

#include <benchmark/benchmark.h>

namespace {

// Update does a single increment, so the time measured is almost entirely the runtime's own cost
// of reaching each component.
class Ticker final : public engine::Component {
public:
    void Update() override { ++ticks; }
    std::int64_t ticks = 0;
};

class Waiter final : public engine::Component {
public:
    // Never finishes, so the number of running routines stays at the benchmark's count for the
    // whole measurement.
    engine::Routine Loop() {
        for (;;) {
            // 0.05 s is about three steps of 1/60 s, so in most steps a routine is still waiting
            // and is not resumed.
            co_await engine::WaitSeconds{0.05f};
            ++wakes;
        }
    }
    std::int64_t wakes = 0;
};

void BM_FrameWithUpdatingEntities(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        world.CreateEntity("E")->AddComponent<Ticker>();
    }
    // One step before timing starts keeps first-frame work out of the result.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Rate plus invert gives seconds per entity: a 500 µs step over 10000 entities comes out as
    // 5e-8, that is 50 ns.
    state.counters["ns_per_entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingEntities)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRunningRoutines(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* w = world.CreateEntity("R")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRunningRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
