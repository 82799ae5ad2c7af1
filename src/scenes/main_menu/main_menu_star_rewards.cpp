// The star reward overlay, over any screen of the menu; its slot exists so
// the hub's back key knows it; its milestones come with the star rewards.
#include "scenes/main_menu/main_menu_parts.h"

#include "menus/game_manager_ui.h"
#include "platform/runtime/entity.h"
#include "scenes/ui_kit.h"

namespace game::main_menu {

void BuildStarRewards(MenuBuild& build) {
    build.hub._starRewardOverlay = ui_kit::Canvas(build.world, "StarRewards", kOverlayOrder);
    build.hub._starRewardOverlay->SetActive(false);
}

}  // namespace game::main_menu
