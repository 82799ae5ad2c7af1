// The layer trees skip moving a leaf when the tree would leave it as it is;
// that guess must be the tree's own answer every time, or the trees (and the
// order in which rays meet equally near shapes) would drift from run to run.
#include "platform/physics/tree_leaf.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using engine::TreeKeepsLeaf;

b2AABB Box(float x, float y, float w, float h) {
    b2AABB box;
    box.lowerBound = {x, y};
    box.upperBound = {x + w, y + h};
    return box;
}

TEST(TreeLeaf, GuessesWhatMovingTheLeafDoes) {
    b2DynamicTree tree;
    const b2AABB start = Box(0.0f, 0.0f, 0.5f, 1.0f);
    const std::int32_t proxy = tree.CreateProxy(start, nullptr);
    // Company, so that a move rebuilds part of a tree.
    for (int i = 0; i < 8; ++i) {
        (void)tree.CreateProxy(Box(static_cast<float>(i), 2.0f, 0.5f, 1.0f), nullptr);
    }
    struct Move {
        const char* name;
        b2AABB box;
    };
    const b2AABB fat = tree.GetFatAABB(proxy);
    const Move moves[] = {
        {"the same box", start},
        {"a small step", Box(0.01f, 0.0f, 0.5f, 1.0f)},
        {"to the edge of the margin", Box(fat.upperBound.x - 0.5f, 0.0f, 0.5f, 1.0f)},
        {"just past the margin", Box(0.1001f, 0.0f, 0.5f, 1.0f)},
        {"far away", Box(40.0f, -3.0f, 0.5f, 1.0f)},
        {"back, upwards", Box(40.0f, -2.95f, 0.5f, 1.0f)},
        {"shrunk a little", Box(40.02f, -2.9f, 0.4f, 0.9f)},
        {"shrunk to a point", Box(40.2f, -2.5f, 0.0f, 0.0f)},
        {"grown past the box", Box(39.0f, -4.0f, 3.0f, 3.0f)},
        {"the lower edge exactly", Box(39.0f, -4.0f, 2.9f, 2.9f)},
        {"negative coordinates", Box(-12.5f, -7.25f, 0.5f, 1.0f)},
        {"a step left", Box(-12.55f, -7.25f, 0.5f, 1.0f)},
    };
    for (const Move& m : moves) {
        const b2AABB before = tree.GetFatAABB(proxy);
        const bool guess = TreeKeepsLeaf(before, m.box);
        const bool moved = tree.MoveProxy(proxy, m.box, b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(guess, !moved) << m.name;
    }
    // A walk in small steps of many sizes, as units take them.
    std::uint64_t seed = 7;
    b2AABB box = Box(0.0f, 0.0f, 0.5f, 1.0f);
    int kept = 0;
    int movedCount = 0;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const float step = static_cast<float>(seed >> 40) / static_cast<float>(1u << 24) * 0.05f;
        const float dx = (i / 500) % 2 == 0 ? step : -step;
        box.lowerBound.x += dx;
        box.upperBound.x += dx;
        const bool guess = TreeKeepsLeaf(tree.GetFatAABB(proxy), box);
        const bool moved = tree.MoveProxy(proxy, box, b2Vec2(0.0f, 0.0f));
        ASSERT_EQ(guess, !moved) << "step " << i;
        (moved ? movedCount : kept) += 1;
    }
    EXPECT_GT(kept, movedCount);  // the walk took both paths, mostly the cheap one
    EXPECT_GT(movedCount, 0);
}

}  // namespace
