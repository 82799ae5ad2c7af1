// The road along each lane of a battle, tinted for the battlefield: drawn
// once the HUD has laid the lanes out and the level controller announces
// the spawn points. On the battle scene's level entity, beside the level
// controller.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <vector>

class BattleRoads final : public engine::Component {
public:
    void Awake() override;

private:
    void DrawRoads(const std::vector<engine::Vec2>& spawnPoints);

    engine::Subscription _spawnPositionsSet;
};
