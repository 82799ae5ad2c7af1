// The creative mode's card in the start menu's row; until the editor exists
// the card says it is coming.
#include "scenes/main_menu/main_menu_parts.h"

#include "menus/game_manager_ui.h"
#include "platform/runtime/entity.h"
#include "scenes/ui_kit.h"

namespace game::main_menu {

void BuildCreativeCard(MenuBuild& build, engine::Entity* row, engine::Vec2 centre) {
    ComingSoonCard(build, row, "Creative", "menus/creative_card", "creative", centre);
}

}  // namespace game::main_menu
