#include "battle/lane_layout.h"

std::vector<float> LaneLayout::LaneCentres(int lanes, float viewHeight, float laneHeight) {
    std::vector<float> centres;
    if (lanes <= 0) {
        return centres;
    }
    const float stack = laneHeight * static_cast<float>(lanes);
    // Top edge of lane 0: on the bottom edge of the view for five lanes,
    // else half the stack above the middle.
    const float top = lanes == 5 ? -viewHeight * 0.5f + stack : stack * 0.5f;
    centres.reserve(static_cast<std::size_t>(lanes));
    for (int i = 0; i < lanes; ++i) {
        centres.push_back(top - laneHeight * (static_cast<float>(i) + 0.5f));
    }
    return centres;
}
