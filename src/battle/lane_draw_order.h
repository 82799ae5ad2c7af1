// Draws everything on a lower lane in front of everything on the lanes above
// it: on its first frame, finds the lane nearest its entity's height (from
// the level controller's spawn points) and raises the sorting order of every
// sprite in its entity tree by that lane's step. Units, their health bars,
// projectiles and effects carry it, so their own order inside a lane stays.
#pragma once

#include "platform/runtime/component.h"

#include <vector>

class LaneDrawOrder final : public engine::Component {
public:
    void Start() override;

    // The lane whose centre height is nearest y; -1 for no lanes.
    static int NearestLane(const std::vector<float>& laneHeights, float y);

    // Sorting orders a lane adds; larger than any order used inside a lane.
    static constexpr int kLaneStep = 100;
    // The lane found at the start; -1 before it or when there are none.
    int Lane() const { return _lane; }

private:
    int _lane = -1;
};
