// Hit points: every hit reports the unclamped value, and every hit that
// leaves nothing reports a death, not only the first.
#include "battle/health.h"
#include "platform/runtime/world.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each entry of changes is the health left by the matching hit before clamping, while end is what
// is read back afterwards. In ADeadTargetDiesAgain, 8 minus 5 reports 3, then -2 (stored as 0),
// then 0 minus 5 reports -5, so two hits count as deaths.
struct Hits {
    const char* name;
    float start;
    std::vector<float> hits;
    std::vector<float> changes;
    int deaths;
    float end;
};

class HealthHits : public ::testing::TestWithParam<Hits> {};

TEST_P(HealthHits, ReportsEveryChangeAndEveryDeath) {
    const Hits& c = GetParam();
    engine::World world;
    auto* health = world.CreateEntity("Target")->AddComponent<Health>();
    // Set before subscribing, so changes can hold only what the hits report.
    health->SetCurrentHealth(c.start);
    std::vector<float> changes;
    int deaths = 0;
    // The handlers write to locals declared before the handles, so those locals outlive both
    // subscriptions.
    auto s1 = health->OnHealthChanged.Subscribe([&](float h) { changes.push_back(h); });
    auto s2 = health->OnDeath.Subscribe([&] { ++deaths; });
    for (float h : c.hits) {
        health->TakeDamage(h);
    }
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(deaths, c.deaths);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HealthHits,
    ::testing::Values(Hits{"TwoHitsOnEight", 8, {5, 5}, {3, -2}, 1, 0},
                      Hits{"ADeadTargetDiesAgain", 8, {5, 5, 5}, {3, -2, -5}, 2, 0},
                      Hits{"ExactlyTheHealthLeft", 8, {8}, {0}, 1, 0},
                      Hits{"ANegativeHitHeals", 8, {-2}, {10}, 0, 10}),
    testing_support::CaseName());

}  // namespace
