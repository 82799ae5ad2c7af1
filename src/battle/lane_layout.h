// Where the lanes of a battle lie on screen. The lanes are stacked top to
// bottom, lane 0 first, each laneHeight world units high, over a view
// viewHeight high centred on y = 0: five lanes sit on the bottom edge (the
// top stays free for the score), fewer are centred. The battle HUD lays its
// lane areas out by this rule; the battle scene uses it until the HUD exists.
#pragma once

#include <vector>

struct LaneLayout {
    // World height of one lane area.
    static constexpr float kLaneHeight = 1.5f;

    // World y of each lane's centre, lane 0 first.
    static std::vector<float> LaneCentres(int lanes, float viewHeight,
                                          float laneHeight = kLaneHeight);
};
