// The arena's card in the start menu's row and the arena screen; until the
// arena ladder is playable the card says it is coming.
#include "scenes/main_menu/main_menu_parts.h"

#include "menus/game_manager_ui.h"
#include "platform/runtime/entity.h"
#include "scenes/ui_kit.h"

namespace game::main_menu {

void BuildArenaCard(MenuBuild& build, engine::Entity* row, engine::Vec2 centre) {
    ComingSoonCard(build, row, "Arena", "menus/arena_card", "arena", centre);
}

void BuildArenaMenu(MenuBuild& build) {
    build.hub._arenaMenuMain = ui_kit::Canvas(build.world, "ArenaMenu", kScreenOrder);
    build.hub._arenaMenuOverlay = ui_kit::Canvas(build.world, "ArenaMenuOverlay", kOverlayOrder);
    build.hub._arenaMenuMain->SetActive(false);
    build.hub._arenaMenuOverlay->SetActive(false);
}

}  // namespace game::main_menu
