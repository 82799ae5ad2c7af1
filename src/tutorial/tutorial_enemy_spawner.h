// The tutorial's enemy: a fixed, gentle script in place of the battle's
// spawner. Each wave sends one unit of its template from beyond the right
// screen edge into its lane, at level 1, once the battle has run for its
// scaled seconds (the paused panels hold it back). On a scene entity.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/routine.h"

#include <string>
#include <vector>

class TutorialEnemySpawner final : public engine::Component {
public:
    struct Wave {
        std::string Template;
        int LaneIndex = 0;
        float LaneY = 0.0f;
        // Scaled seconds after the scene starts, in rising order.
        float At = 0.0f;
    };

    // Scene wiring.
    std::vector<Wave> Waves;

    void Start() override;

    // Units sent so far.
    int Sent() const { return _sent; }

private:
    engine::Routine SendWaves();
    void Send(const Wave& wave);

    int _sent = 0;
};
