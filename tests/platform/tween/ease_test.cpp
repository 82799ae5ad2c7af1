// Easing curves: exact ends, no jumps, the in/out/in-out relations of each
// family and the well-known values of the standard curves.
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using engine::Ease;
using engine::Evaluate;

std::string NameOf(Ease e) {
    return std::string(engine::EaseName(e));
}

class EveryEase : public ::testing::TestWithParam<int> {
protected:
    Ease E() const { return static_cast<Ease>(GetParam()); }
};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOneExactly) {
    EXPECT_EQ(Evaluate(E(), 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(E(), 1.0f), 1.0f);
    // Outside the range clamps rather than extrapolating.
    EXPECT_EQ(Evaluate(E(), -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(E(), 1.5f), 1.0f);
}

TEST_P(EveryEase, HasNoJumps) {
    // The formulas themselves approach the pinned ends, and no piece of a
    // piecewise curve is off: neighbouring samples stay close everywhere
    // (circ curves rise vertically at an end, hence the margin).
    constexpr int kSteps = 10000;
    float previous = 0.0f;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float v = Evaluate(E(), t);
        ASSERT_LT(std::fabs(v - previous), 0.02f) << NameOf(E()) << " jumps at t=" << t;
        previous = v;
    }
}

TEST_P(EveryEase, NameRoundTrips) {
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(E())), E());
}

INSTANTIATE_TEST_SUITE_P(Tween, EveryEase, ::testing::Range(0, engine::kEaseCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return NameOf(static_cast<Ease>(info.param));
                         });

struct Family {
    const char* name;
    Ease in, out, inOut;
    float inAtHalf;  // the curve's well-known value at t = 0.5
    friend void PrintTo(const Family& c, std::ostream* os) { *os << c.name; }
};

class EaseFamily : public ::testing::TestWithParam<Family> {};

TEST_P(EaseFamily, OutMirrorsInAndInOutJoinsThemAtTheMiddle) {
    const Family& f = GetParam();
    EXPECT_NEAR(Evaluate(f.in, 0.5f), f.inAtHalf, 1e-5f);
    EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
        EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << t;
        const float inOut = t < 0.5f ? 0.5f * Evaluate(f.in, 2.0f * t)
                                     : 0.5f + 0.5f * Evaluate(f.out, 2.0f * t - 1.0f);
        EXPECT_NEAR(Evaluate(f.inOut, t), inOut, 1e-5f) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tween, EaseFamily,
    ::testing::Values(Family{"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, 0.25f},
                      Family{"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, 0.125f},
                      Family{"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, 0.0625f},
                      Family{"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, 0.03125f},
                      Family{"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, 0.2928932f},
                      Family{"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, 0.03125f},
                      Family{"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, 0.1339746f},
                      Family{"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
                             0.234375f}),
    [](const ::testing::TestParamInfo<Family>& info) { return info.param.name; });

// Back and elastic use their own in-out constants, so only their
// mirror relation and known values are checked.
TEST(EaseOvershoot, BackAndElasticMirrorAndOvershoot) {
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f), -0.0876975f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::InElastic, 0.5f), -0.015625f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::InOutBack, 0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::InOutElastic, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
        EXPECT_NEAR(Evaluate(Ease::OutBack, t), 1.0f - Evaluate(Ease::InBack, 1.0f - t), 1e-5f);
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t), 1.0f - Evaluate(Ease::InElastic, 1.0f - t),
                    1e-5f);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "a back curve passes its end";
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.2f), 0.0f);
}

TEST(EaseNames, UnknownNameIsNotAnEase) {
    EXPECT_FALSE(engine::EaseFromName("OutBackwards").has_value());
    EXPECT_FALSE(engine::EaseFromName("").has_value());
    EXPECT_EQ(engine::EaseFromName("Linear"), Ease::Linear);
}

}  // namespace
