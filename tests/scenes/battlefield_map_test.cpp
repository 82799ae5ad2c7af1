// Where a battlefield's art goes: for every lane stack and screen shape the
// art covers the whole view and its horizon sits just above the first lane,
// so no band of the clear colour shows and no road runs over the backdrop.
#include "scenes/battle/battlefield_map.h"
#include "battle/lane_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlaceCase {
    std::string name;
    int lanes;
    float aspect;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class BattlefieldPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BattlefieldPlacement, CoversTheViewWithTheHorizonAboveTheFirstLane) {
    const PlaceCase& c = GetParam();
    const float view = BattlefieldMap::kViewHeight;
    const float artHeight =
        static_cast<float>(BattlefieldMap::kArtPixelHeight) / BattlefieldMap::kArtPixelsPerUnit;
    const float artWidth = 2560.0f / BattlefieldMap::kArtPixelsPerUnit;
    const float lanesTop = LaneLayout::LaneCentres(c.lanes, view).front() + 0.75f;
    const auto p = BattlefieldMap::Place(artWidth, artHeight, lanesTop, view * c.aspect, view);

    EXPECT_GE(p.scale, 1.0f);
    EXPECT_LE(p.y, -0.5f * view) << "bottom edge";
    EXPECT_GE(p.y + artHeight * p.scale, 0.5f * view) << "top edge";
    EXPECT_GE(artWidth * p.scale, view * c.aspect - 1e-4f) << "side edges";
    const float horizon = p.y + artHeight * p.scale * BattlefieldMap::kHorizonPixels /
                                    static_cast<float>(BattlefieldMap::kArtPixelHeight);
    EXPECT_NEAR(horizon, lanesTop + BattlefieldMap::kHorizonMargin, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BattlefieldPlacement,
                         ::testing::Values(PlaceCase{"OneLaneTablet", 1, 4.0f / 3.0f},
                                           PlaceCase{"OneLaneWide", 1, 21.0f / 9.0f},
                                           PlaceCase{"ThreeLanesPhone", 3, 20.0f / 9.0f},
                                           PlaceCase{"FourLanesTablet", 4, 4.0f / 3.0f},
                                           PlaceCase{"FourLanesWide", 4, 21.0f / 9.0f},
                                           PlaceCase{"FiveLanesDesktop", 5, 16.0f / 9.0f},
                                           PlaceCase{"FiveLanesBeyondWide", 5, 32.0f / 9.0f}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
