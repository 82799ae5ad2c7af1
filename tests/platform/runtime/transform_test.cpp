#include "platform/runtime/world.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using engine::Entity;
using engine::Transform;

// A chain of three: the shape of a unit with its health bar and its fill.
class TransformChain : public ::testing::Test {
protected:
    TransformChain() {
        root = world.CreateEntity("Unit");
        child = world.CreateEntity("Bar", root);
        grandchild = world.CreateEntity("Fill", child);
        child->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        grandchild->GetTransform().SetLocalPosition({-0.5f, 0.0f, 0.0f});
    }

    float GrandchildX() const { return grandchild->GetTransform().Position().x; }

    engine::World world;
    Entity* root = nullptr;
    Entity* child = nullptr;
    Entity* grandchild = nullptr;
};

TEST_F(TransformChain, EveryCachedWorldPositionBelowFollowsAMove) {
    // Each case reads some transforms before the moves, so some caches are
    // clean and some stale when the next move comes.
    struct Case {
        const char* name;
        bool readRoot;
        bool readChild;
        bool readGrandchild;
    };
    const Case cases[] = {
        {"nothing read", false, false, false},
        {"only the root read", true, false, false},
        {"the middle read", false, true, false},
        {"everything read", true, true, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        for (int move = 0; move < 3; ++move) {
            x += 1.0f;
            root->GetTransform().SetPosition({x, 0.0f, 0.0f});
            if (c.readRoot) {
                (void)root->GetTransform().Position();
            }
            if (c.readChild) {
                (void)child->GetTransform().Position();
            }
            if (c.readGrandchild) {
                (void)grandchild->GetTransform().Position();
            }
        }
        EXPECT_FLOAT_EQ(GrandchildX(), x - 0.5f) << c.name;
        EXPECT_FLOAT_EQ(child->GetTransform().Position().y, 1.0f) << c.name;
    }
}

TEST_F(TransformChain, AMoveOfTheMiddleAfterTheRootWasReadReachesBelow) {
    (void)GrandchildX();
    root->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    (void)root->GetTransform().Position();
    child->GetTransform().SetLocalPosition({2.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(GrandchildX(), 5.5f);
}

// A parent whose children are all stale skips them on a move; a child that
// is read again, or one that joins, must make the next move reach it.
TEST_F(TransformChain, AChildReadOrJoinedAfterAMoveFollowsTheNextOne) {
    Entity* sibling = world.CreateEntity("Shadow", root);
    // The root is read after each move, as a walking unit reads its axes.
    auto move = [&](float x) {
        root->GetTransform().SetPosition({x, 0.0f, 0.0f});
        (void)root->GetTransform().Position();
    };
    move(1.0f);
    move(2.0f);  // the children are stale: this move marks none of them
    EXPECT_FLOAT_EQ(sibling->GetTransform().Position().x, 2.0f);  // one of them read
    move(3.0f);
    EXPECT_FLOAT_EQ(sibling->GetTransform().Position().x, 3.0f);
    EXPECT_FLOAT_EQ(child->GetTransform().Position().x, 3.0f);

    Entity* joined = world.CreateEntity("Banner");
    joined->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    move(4.0f);
    move(5.0f);  // all children stale again
    joined->SetParent(root, true);
    EXPECT_FLOAT_EQ(joined->GetTransform().Position().x, 10.0f);
    move(6.0f);
    EXPECT_FLOAT_EQ(joined->GetTransform().Position().x, 11.0f);
    EXPECT_FLOAT_EQ(GrandchildX(), 5.5f);
}

TEST_F(TransformChain, ChangeCountMovesOnEveryChangeAtOrAboveOnly) {
    const std::uint64_t before = grandchild->GetTransform().ChangeCount();
    const std::uint64_t rootBefore = root->GetTransform().ChangeCount();
    grandchild->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    EXPECT_NE(grandchild->GetTransform().ChangeCount(), before);
    EXPECT_EQ(root->GetTransform().ChangeCount(), rootBefore) << "a child's move is not the root's";

    // Every move of an ancestor is a change, also twice before anyone looks.
    std::uint64_t last = grandchild->GetTransform().ChangeCount();
    for (int i = 0; i < 3; ++i) {
        root->GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        const std::uint64_t now = grandchild->GetTransform().ChangeCount();
        EXPECT_NE(now, last) << "move " << i;
        last = now;
    }
    child->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    EXPECT_NE(grandchild->GetTransform().ChangeCount(), last);
}

TEST_F(TransformChain, ChangeCountNeverComesBackAfterAMoveToAQuieterParent) {
    // The old parent changed more recently than the new one: the value read
    // under the new parent must still be one never seen before.
    Entity* quiet = world.CreateEntity("Quiet");
    quiet->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    root->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    const std::uint64_t underRoot = grandchild->GetTransform().ChangeCount();
    grandchild->SetParent(quiet, false);
    const std::uint64_t underQuiet = grandchild->GetTransform().ChangeCount();
    EXPECT_NE(underQuiet, underRoot);
    EXPECT_FLOAT_EQ(GrandchildX(), 0.5f) << "the local position is kept";
    grandchild->SetParent(root, false);
    EXPECT_NE(grandchild->GetTransform().ChangeCount(), underRoot);
    EXPECT_NE(grandchild->GetTransform().ChangeCount(), underQuiet);
}

}  // namespace
