// The army screen, entered from the map: its slots exist so the hub's screen
// switch and back key know them; what they show comes with the army.
#include "scenes/main_menu/main_menu_parts.h"

#include "menus/game_manager_ui.h"
#include "platform/runtime/entity.h"
#include "scenes/ui_kit.h"

namespace game::main_menu {

void BuildArmyMenu(MenuBuild& build) {
    build.hub._upgradeMenuMain = ui_kit::Canvas(build.world, "Army", kScreenOrder);
    build.hub._upgradeMenuOverlay = ui_kit::Canvas(build.world, "ArmyOverlay", kOverlayOrder);
    build.hub._upgradeMenuMain->SetActive(false);
    build.hub._upgradeMenuOverlay->SetActive(false);
}

}  // namespace game::main_menu
