// Transform shorthands: each lands exactly on its end in the right space
// and is bound to its entity.
#include "platform/tween/transform_tweens.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using engine::Entity;
using engine::Transform;
using engine::Vec3;

// One shorthand under test: start creates the tween on the given entity, and check inspects the
// transform once it has ended.
struct ShorthandCase {
    const char* name;
    std::function<engine::Tween(Entity&)> start;
    std::function<void(const Transform&)> check;
    friend void PrintTo(const ShorthandCase& c, std::ostream* os) { *os << c.name; }
};

class TransformTweens : public ::testing::TestWithParam<ShorthandCase>,
                        public testing_support::TestWorld {};

TEST_P(TransformTweens, EndExactlyOnTheLastFrame) {
    Entity* parent = World().CreateEntity("Parent");
    // The offset parent makes world and local positions differ, so a shorthand that writes in the
    // wrong space fails its check.
    parent->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    Entity* child = World().CreateEntity("Child", parent);
    // The half turn about y mirrors the child. The rotation case relies on it to show that this
    // angle survives.
    child->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 15.0f});
    // OutBack goes past its end value and comes back, so the exact result has to come from the
    // last frame landing on the end.
    engine::Tween t = GetParam().start(*child).SetEase(engine::Ease::OutBack);
    // One second is 60 frames, so the tween must still be running after 59 and be finished after
    // one more.
    Step(59);
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_FALSE(t.IsActive());
    GetParam().check(child->GetTransform());
    // Destroying the parent takes the child with it, and the engine must be left without tweens
    // afterwards.
    World().Destroy(parent);
    Step();
    EXPECT_EQ(engine::TweenEngine::Of(World()).ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TransformTweens,
    ::testing::Values(
        ShorthandCase{"MoveToWorld",
                      [](Entity& e) {
                          return engine::MoveTo(e, {12.5f, -3.0f, 0.0f}, 1.0f);
                      },
                      [](const Transform& t) {
                          // World x 12.5 under a parent at 10 is local 2.5. The tolerance allows
                          // for rounding when converting between the spaces.
                          EXPECT_NEAR(t.Position().x, 12.5f, 1e-5f);
                          EXPECT_NEAR(t.Position().y, -3.0f, 1e-5f);
                          EXPECT_NEAR(t.LocalPosition().x, 2.5f, 1e-5f);
                      }},
        ShorthandCase{"LocalMoveTo",
                      [](Entity& e) {
                          return engine::LocalMoveTo(e, {0.3f, 0.7f, 0.0f}, 1.0f);
                      },
                      [](const Transform& t) {
                          EXPECT_EQ(t.LocalPosition(), (Vec3{0.3f, 0.7f, 0.0f}));
                      }},
        ShorthandCase{"LocalMoveRelative",
                      [](Entity& e) {
                          // The start position has to be set before the tween runs, because a
                          // relative end is added to it: (1, 1) plus (0.5, -2) gives (1.5, -1).
                          e.GetTransform().SetLocalPosition({1.0f, 1.0f, 0.0f});
                          return engine::LocalMoveTo(e, {0.5f, -2.0f, 0.0f}, 1.0f).SetRelative();
                      },
                      [](const Transform& t) {
                          EXPECT_EQ(t.LocalPosition(), (Vec3{1.5f, -1.0f, 0.0f}));
                      }},
        ShorthandCase{"ScaleToUniform", [](Entity& e) { return engine::ScaleTo(e, 1.2f, 1.0f); },
                      [](const Transform& t) {
                          // The single factor applies to x, y and z alike.
                          EXPECT_EQ(t.LocalScale(), (Vec3{1.2f, 1.2f, 1.2f}));
                      }},
        ShorthandCase{"ScaleToVector",
                      [](Entity& e) {
                          return engine::ScaleTo(e, {0.0f, 2.0f, 1.0f}, 1.0f);
                      },
                      [](const Transform& t) {
                          // A zero on one axis must be reached exactly as well, and each axis gets
                          // its own end.
                          EXPECT_EQ(t.LocalScale(), (Vec3{0.0f, 2.0f, 1.0f}));
                      }},
        ShorthandCase{"RotateToKeepsTheMirror",
                      [](Entity& e) { return engine::RotateTo(e, -90.0f, 1.0f); },
                      [](const Transform& t) {
                          // Just the z angle moves, from 15 to -90; x and y keep the values the
                          // test gave them.
                          EXPECT_EQ(t.LocalEulerAngles(), (Vec3{0.0f, 180.0f, -90.0f}));
                      }}),
    [](const ::testing::TestParamInfo<ShorthandCase>& info) { return info.param.name; });

}  // namespace
