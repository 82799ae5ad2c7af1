// The creative mode's card in the start menu's row: its title and a plank
// inviting the player to build a battle; a tap opens the editor.
#include "scenes/main_menu/main_menu_parts.h"

#include "menus/game_manager_ui.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/localized_text.h"
#include "scenes/button_action.h"
#include "scenes/ui_kit.h"

namespace game::main_menu {

void BuildCreativeCard(MenuBuild& build, engine::Entity* row, engine::Vec2 centre) {
    engine::ui::Button* button = CardFrame(build, row, "Creative", centre, "menus/creative_card");
    engine::Entity* card = &button->GetEntity();
    ButtonAction::Bind(*card, [hub = &build.hub] { hub->CreativeClicked(); });
    engine::ui::Text* title = CardTitle(card, 122.0f);
    title->GetEntity().AddComponent<LocalizedText>()->String =
        engine::LocalizedString("General", "creative");
    engine::ui::Text* line = CardPlank(build, card, nullptr);
    line->GetEntity().AddComponent<LocalizedText>()->String =
        engine::LocalizedString("General", "creativeHint");
}

}  // namespace game::main_menu
