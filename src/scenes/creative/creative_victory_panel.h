// The battle interface's panel for a won creative battle (CreativeVictoryUI):
// a title ribbon, a banner and the button back to the editor. Built by the
// battle HUD into its popup layer; hidden until the level controller shows it.
#pragma once

class LevelManagerUI;

namespace engine {
class Entity;
}

namespace game {

engine::Entity* BuildCreativeVictoryPanel(engine::Entity* popupLayer, LevelManagerUI& hud);

}  // namespace game
