// The main menu builder's pieces, shared by its source files: what each
// part needs to know about the others while the scene is put together.
#pragma once

#include "platform/math/vec.h"
#include "platform/ui/ui_types.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
class RunReport;
class World;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
class UiSpriteSet;
}  // namespace ui
}  // namespace engine

class PopupAdWatchedUI;
class PulseEffectUI;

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

// Start menu cards, in reference pixels.
inline constexpr engine::Vec2 kCardSize{270.0f, 393.0f};

// Canvas orders: backdrop, screens, their overlays, the counters, popups, toasts.
inline constexpr int kBackgroundOrder = 0;
inline constexpr int kScreenOrder = 10;
inline constexpr int kOverlayOrder = 12;
inline constexpr int kTopBarOrder = 20;
inline constexpr int kPopupOrder = 30;
inline constexpr int kToastOrder = 40;

// --- pieces every screen draws with ----------------------------------------
// True when the menu art of that name was loaded.
bool HasSprite(const MenuBuild& build, const std::string& name);
// A full-rectangle image of a menu sprite, or a flat panel of fallback
// colour when the art is missing; art still being drawn in the background
// goes on a child over a panel of that colour, and shows when it arrives.
engine::ui::Image* Art(MenuBuild& build, engine::ui::RectTransform* rect, const std::string& sprite,
                       engine::Color fallback);
PulseEffectUI* Pulse(engine::Entity& e, float size, float duration, bool forever);
// "humans" for the faction named "Humans": the key of its menu art.
std::string ArtKey(const std::string& factionName);
// A start menu card's frame: its art, a soft shadow and a button over it.
engine::ui::Button* CardFrame(MenuBuild& build, engine::Entity* row, const std::string& name,
                              engine::Vec2 centre, const std::string& sprite);
// The card's title text, `y` pixels above its foot.
engine::ui::Text* CardTitle(engine::Entity* card, float y);
// The plank at a card's foot and its one line of text; the plank's image
// goes to plankImage when given.
engine::ui::Text* CardPlank(MenuBuild& build, engine::Entity* card, engine::ui::Image** plankImage);
// A card for a mode still to come: its title, "Coming soon" pulsing in
// green, not pressable.
// The menu's one "Reward received!" popup, made by the first screen that
// needs it; Claim closes the popup slot.
PopupAdWatchedUI* MenuAdWatchedPopup(MenuBuild& build, engine::Entity* layer);
void ComingSoonCard(MenuBuild& build, engine::Entity* row, const std::string& name,
                    const std::string& sprite, const std::string& titleEntry, engine::Vec2 centre);

void BuildBackground(MenuBuild& build);
void BuildTopBar(MenuBuild& build);
void BuildStartMenu(MenuBuild& build);
void BuildMapMenu(MenuBuild& build);
// The army screen and its overlay (the hub's army screen parts).
void BuildArmyMenu(MenuBuild& build);
// The arena card in the start menu's row, and the arena screen.
void BuildArenaCard(MenuBuild& build, engine::Entity* row, engine::Vec2 centre);
void BuildArenaMenu(MenuBuild& build);
// The arena level popup, in the popup layer.
void BuildArenaLevelPopup(MenuBuild& build, engine::Entity* layer);
// The report's "arenaLevelReached" and "arenaDeck".
void RegisterArenaReport(engine::RunReport& report);
// The creative card in the start menu's row.
void BuildCreativeCard(MenuBuild& build, engine::Entity* row, engine::Vec2 centre);
// The star reward overlay over any screen; after the top bar and the popups.
void BuildStarRewards(MenuBuild& build);
// Before the map: the level popup the markers open.
void BuildPopups(MenuBuild& build);
void BuildToasts(MenuBuild& build);
// After the top bar: the shop and its buttons, the daily reward popup and
// the ad-watched popup it leads to.
void BuildShop(MenuBuild& build);

}  // namespace main_menu
}  // namespace game
