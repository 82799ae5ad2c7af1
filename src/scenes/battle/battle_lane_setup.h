// Lays the battle's lanes out over the camera view by the HUD's rule,
// draws a road along each, and hands the lanes' heights to the level
// controller on start. Stands in for the battle HUD's lane layout until the
// HUD exists. On the battle scene's level entity.
#pragma once

#include "platform/runtime/component.h"

class BattleLaneSetup final : public engine::Component {
public:
    void Start() override;
};
