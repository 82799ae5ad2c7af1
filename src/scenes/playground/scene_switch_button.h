// A labelled interface button that loads another scene when tapped: the
// playground's way into the widget gallery and the gallery's way back.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <string>

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace playground {

class SceneSwitchButton final : public engine::Component {
public:
    int targetScene = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _click;
};

// A screen canvas named canvasName (created when missing) holding a button
// named buttonName, centred at position (reference pixels) from anchor, that
// loads targetScene. Scripts tap it as "canvasName/buttonName".
engine::Entity* AddSceneSwitchButton(engine::World& world, const std::string& canvasName,
                                     const std::string& buttonName, const std::string& label,
                                     engine::Vec2 anchor, engine::Vec2 position, int targetScene);

}  // namespace playground
