// The battle's interface, built in code over the battle scene: the HUD
// (unit, item and special-attack buttons, pause, score, balances, hint,
// boost timer, error toast), the lanes overlay laid over the battlefield,
// and the popup layer with the backdrop and every battle popup (pause,
// run-out, ad watched, level-start boost, victory, defeat). Everything is
// wired into the LevelManagerUI added to the level entity. Element names
// form the paths scripts tap ("HUD/UnitButton/0", "Lanes/Lane/2",
// "Popup/Victory/Continue"); tests/e2e/README.md lists them.
#pragma once

namespace engine {
class Entity;
class World;
}  // namespace engine

class LevelManagerUI;

LevelManagerUI* BuildBattleHud(engine::World& world, engine::Entity& level);
