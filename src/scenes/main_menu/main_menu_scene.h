// Scene 1, the main menu, built in code over the hub (GameManagerUI): the
// backdrop, the start menu with a card per faction and the arena and
// creative cards, the faction maps in their pinch-zoom view with a marker per
// level, the counters and settings on top, and the popup layer (level,
// unlocks, pre-register, settings) with the toasts above it. Element names
// form the paths scripts tap ("StartMenu/Faction/0", "Map/Level/3",
// "Popup/Level/Play"); tests/e2e/README.md lists them.
#pragma once

namespace engine {
class RunReport;
class World;
}  // namespace engine

namespace game {

class MainMenuContent;

void BuildMainMenuScene(engine::World& world, const MainMenuContent& content);

// "menuScreen" (start, map, army, arena or starRewards) and "mapZoom" (the
// shown map's scale) while the main menu is the active scene; null otherwise.
void RegisterMainMenuReport(engine::World& world, engine::RunReport& report);

}  // namespace game
