// The main menu builder's pieces, shared by its source files: what each
// part needs to know about the others while the scene is put together.
#pragma once

#include "platform/math/vec.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
class World;
namespace ui {
class RectTransform;
class UiSpriteSet;
}  // namespace ui
}  // namespace engine

class GameManagerUI;
class MapMenuUI;
class PopupLevelUI;
class ToastUI;

namespace game {

class MainMenuContent;

namespace main_menu {

struct MenuBuild {
    engine::World& world;
    const MainMenuContent& content;
    GameManagerUI& hub;
    engine::ui::UiSpriteSet* sprites = nullptr;
    MapMenuUI* mapMenu = nullptr;
    PopupLevelUI* levelPopup = nullptr;
    ToastUI* toast = nullptr;
};

// The sprite of that name, or null (drawn as a flat panel) when the art is missing.
bool HasSprite(const MenuBuild& build, const std::string& name);

void BuildBackground(MenuBuild& build);
void BuildTopBar(MenuBuild& build);
void BuildStartMenu(MenuBuild& build);
void BuildMapMenu(MenuBuild& build);
// Before the map: the level popup the markers open.
void BuildPopups(MenuBuild& build);
void BuildToasts(MenuBuild& build);

}  // namespace main_menu
}  // namespace game
