/*
 * Creates the main menu's entities in a fixed order around one hub component, and registers what a
 * run report tells about that menu. BuildMainMenuScene loads the art, makes the hub, then passes a
 * single MenuBuild through the builders, which leave pointers in the hub and the build for later
 * steps to read. The report callbacks run long after that, so they look the hub up in the world on
 * each call.
 */
#include "scenes/main_menu/main_menu_scene.h"

#include "core/game_manager.h"
#include "menus/game_manager_ui.h"
#include "menus/pinchable_scroll_view.h"
#include "platform/app/run_report.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_sprite_set.h"
#include "scenes/main_menu/main_menu_content.h"
#include "scenes/main_menu/main_menu_parts.h"

namespace game {

void BuildMainMenuScene(engine::World& world, const MainMenuContent& content) {
    content.LoadArt(world);
    // The hub lives on the scene's root; it is started after everything it
    // is wired to exists.
    engine::Entity* root = world.CreateEntity("MainMenu");
    auto* hub = root->AddComponent<GameManagerUI>();
    main_menu::MenuBuild build{world, content, *hub, world.GetService<engine::ui::UiSpriteSet>()};
    main_menu::BuildBackground(build);
    main_menu::BuildToasts(build);
    main_menu::BuildStartMenu(build);
    main_menu::BuildMapMenu(build);
    main_menu::BuildArmyMenu(build);
    main_menu::BuildArenaMenu(build);
    main_menu::BuildPopups(build);
    // The top bar comes before the two builders below: both find its "Menu" canvas by name, and
    // the shop's daily reward popup copies the gift button that the top bar stored in the hub.
    main_menu::BuildTopBar(build);
    main_menu::BuildStarRewards(build);
    main_menu::BuildShop(build);
    if (const GameManager* game = GameManager::Instance) {
        engine::Log().info("Main menu: {} coins, {} crystals, {} stars",
                           game->RegularCurrencyAmount(), game->SpecialCurrencyAmount(),
                           game->TotalStarsCollectedAmount);
    }
}

void RegisterMainMenuReport(engine::World& world, engine::RunReport& report) {
    using Json = engine::RunReport::Json;
    // Keeps the world's address, so the world has to outlive the report's callbacks.
    auto inMenu = [w = &world]() -> GameManagerUI* {
        if (w->Scenes().ActiveSceneIndex() != GameManager::kMainMenuScene) {
            return nullptr;
        }
        return w->FindFirst<GameManagerUI>(true);
    };
    report.Set("menuScreen", [inMenu] {
        const GameManagerUI* hub = inMenu();
        return hub != nullptr ? Json(std::string(hub->ScreenName())) : Json(nullptr);
    });
    report.Set("mapZoom", [inMenu, w = &world] {
        if (inMenu() == nullptr) {
            return Json(nullptr);
        }
        const auto* view = w->FindFirst<PinchableScrollView>(true);
        const engine::ui::RectTransform* map = view != nullptr ? view->Content() : nullptr;
        // The zoom is the x scale of the view's content; a missing view or content gives null, not
        // a zoom of 0.
        return map != nullptr ? Json(map->GetEntity().GetTransform().LocalScale().x)
                              : Json(nullptr);
    });
    main_menu::RegisterArenaReport(report);
}

}  // namespace game
