// Stand-in screens for the main menu (scene 1) and the tutorial (scene 3)
// until their own scenes exist: each shows its name, both balances and the
// star total, so a run can be seen to arrive where start-up sent it.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <string>

namespace engine {
class World;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class PlaceholderScreen final : public engine::Component {
public:
    std::string title;
    // Shows the summary; empty when there is no screen to show it on.
    engine::Ref<engine::ui::Text> summaryText;

    void Start() override;

    // "Main menu: 120 coins, 5 crystals, 7 stars".
    std::string Summary() const;
};

void BuildPlaceholderScene(engine::World& world, const std::string& title);

}  // namespace game
