// Rays along x through the sorted index answer exactly as through the layer
// trees: the same collider, fraction and normal to the bit, and among
// equally near shapes the same one, in crowds with shapes stacked in
// lockstep, turned and mirrored shapes, triggers, starts inside shapes,
// several layers and shapes that move from step to step.
#include "physics_fixture.h"
#include "platform/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::Physics2D;
using engine::RigidbodyType2D;
using engine::SortedRays;
using engine::Vec2;
using physics_test::PhysicsFixture;

class SortedRaysTest : public PhysicsFixture {
protected:
    // A small deterministic generator: the crowd is the same every run.
    float Next(float low, float high) {
        _seed = _seed * 6364136223846793005ull + 1442695040888963407ull;
        const float unit = static_cast<float>(_seed >> 40) / static_cast<float>(1u << 24);
        return low + (high - low) * unit;
    }

    // Lanes of units: some queued on the very same spot (several of one
    // outline in one place, as a lane's units stop in lockstep), some turned
    // to face left by a half turn about y, a few tilted, some triggers.
    void BuildCrowd(int count) {
        const float lanes[] = {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f};
        for (int i = 0; i < count; ++i) {
            const float y = lanes[i % 5];
            const int layer = 1 + (i / 5) % 2;
            const float x = i % 3 == 0 ? 0.25f * static_cast<float>(i % 4) : Next(-6.0f, 6.0f);
            const Vec2 size = i % 7 == 0 ? Vec2{0.6f, 0.9f} : Vec2{0.5f, 0.8f};
            auto* box = Box(("Unit" + std::to_string(i)).c_str(), {x, y}, size, layer, i % 11 == 0,
                            RigidbodyType2D::Dynamic);
            auto& t = box->GetTransform();
            if (layer == 2) {
                t.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            } else if (i % 13 == 0) {
                t.SetLocalEulerAngles({0.0f, 0.0f, 25.0f});
            }
            if (i % 4 == 1) {
                box->GetEntity().GetComponent<engine::Rigidbody2D>()->SetVelocity(
                    {layer == 1 ? 0.8f : -0.8f, 0.0f});
            }
        }
    }

    engine::RaycastHit2D Cast(SortedRays use, Vec2 origin, Vec2 direction, float distance,
                              std::uint32_t mask) {
        physics.Settings().sortedRays = use;
        return Physics2D::Raycast(World(), origin, direction, distance, mask);
    }

    // Every ray of a grid of starts, both ways, through the index and the
    // trees: the answers must be one and the same. Returns the hits seen.
    int CompareRays() {
        const std::uint32_t masks[] = {World().GetMask({"Enemy"}), World().GetMask({"Player"}),
                                       World().GetMask({"Player", "Enemy"})};
        int hits = 0;
        for (float y = -3.5f; y <= 3.5f; y += 0.1f) {
            for (float x = -7.0f; x <= 7.0f; x += 0.37f) {
                for (const float dx : {1.0f, -1.0f}) {
                    for (const float distance : {0.3f, 1.0f, 20.0f}) {
                        for (const std::uint32_t mask : masks) {
                            const auto tree =
                                Cast(SortedRays::Never, {x, y}, {dx, 0}, distance, mask);
                            const auto sorted =
                                Cast(SortedRays::Always, {x, y}, {dx, 0}, distance, mask);
                            const std::string where = "from (" + std::to_string(x) + ", " +
                                                      std::to_string(y) + ") along " +
                                                      std::to_string(dx) + " for " +
                                                      std::to_string(distance);
                            EXPECT_EQ(tree.collider, sorted.collider) << where;
                            EXPECT_EQ(tree.entity, sorted.entity) << where;
                            EXPECT_EQ(0,
                                      std::memcmp(&tree.fraction, &sorted.fraction, sizeof(float)))
                                << where;
                            EXPECT_EQ(0, std::memcmp(&tree.normal, &sorted.normal, sizeof(Vec2)))
                                << where;
                            hits += tree ? 1 : 0;
                        }
                    }
                }
            }
        }
        return hits;
    }

private:
    std::uint64_t _seed = 7;
};

TEST_F(SortedRaysTest, AnswersAsTheTreesDoInACrowdAsItMoves) {
    BuildCrowd(240);
    for (int step = 0; step < 4; ++step) {
        StepPhysics(step == 0 ? 1 : 15);
        EXPECT_GT(CompareRays(), 1000) << "too few rays hit for the check to mean anything";
    }
}

TEST_F(SortedRaysTest, AnswersAsTheTreesDoWithoutTriggersOrStartsInside) {
    BuildCrowd(120);
    StepPhysics();
    physics.Settings().queriesHitTriggers = false;
    physics.Settings().queriesStartInColliders = false;
    EXPECT_GT(CompareRays(), 500);
}

// Shapes of one outline on one spot tie on every ray; the tree's walk picks
// one of them, and so must the index, however many stand there.
TEST_F(SortedRaysTest, AStackOfIdenticalShapesYieldsTheTreesChoice) {
    for (int i = 0; i < 60; ++i) {
        Box(("Stacked" + std::to_string(i)).c_str(), {2.0f, 0.0f}, {0.5f, 0.8f}, 2);
    }
    Box("Behind", {2.5f, 0.0f}, {0.5f, 0.8f}, 2);
    StepPhysics();
    const auto enemies = World().GetMask({"Enemy"});
    // From either side, and from inside the stack.
    const Vec2 rays[] = {{0.0f, 1.0f}, {1.9f, 1.0f}, {3.5f, -1.0f}, {2.1f, -1.0f}};
    for (const Vec2 ray : rays) {
        const auto tree = Cast(SortedRays::Never, {ray.x, 0.0f}, {ray.y, 0}, 5.0f, enemies);
        const auto sorted = Cast(SortedRays::Always, {ray.x, 0.0f}, {ray.y, 0}, 5.0f, enemies);
        ASSERT_TRUE(tree) << ray.x;
        EXPECT_EQ(tree.entity, sorted.entity) << ray.x;
        EXPECT_EQ(tree.fraction, sorted.fraction) << ray.x;
    }
}

// A ray that is not along x goes through the trees whatever the setting.
TEST_F(SortedRaysTest, ARayAtAnAngleIsAnsweredToo) {
    Box("Target", {2.0f, 2.0f}, {1.0f, 1.0f}, 2);
    StepPhysics();
    const auto hit = Cast(SortedRays::Always, {0, 0}, {1, 1}, 5.0f, World().GetMask({"Enemy"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->Name(), "Target");
}

}  // namespace
