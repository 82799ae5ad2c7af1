// Where the lanes lie: five on the bottom edge of the view, fewer centred.
#include "battle/lane_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(LaneLayout, FiveLanesSitOnTheBottomEdgeFewerAreCentred) {
    struct Case {
        int lanes;
        std::vector<float> centres;
    };
    // Centres run from the top lane down, 1.5 apart. Three lanes centre on 0; five end at -4.25,
    // half a lane above -5, the bottom of a view 10 high.
    const Case cases[] = {
        {1, {0.0f}},
        {2, {0.75f, -0.75f}},
        {3, {1.5f, 0.0f, -1.5f}},
        {5, {1.75f, 0.25f, -1.25f, -2.75f, -4.25f}},
    };
    for (const Case& c : cases) {
        const auto centres = LaneLayout::LaneCentres(c.lanes, 10.0f);
        // Stops the test on a size mismatch, as the loop indexes both lists.
        ASSERT_EQ(centres.size(), c.centres.size()) << c.lanes;
        for (std::size_t i = 0; i < centres.size(); ++i) {
            EXPECT_FLOAT_EQ(centres[i], c.centres[i]) << c.lanes << " lanes, lane " << i;
        }
    }
    EXPECT_TRUE(LaneLayout::LaneCentres(0, 10.0f).empty());
}

}  // namespace
