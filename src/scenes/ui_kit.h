// The pieces the game's screens are built from, in its palette: rectangles
// placed in reference pixels, panels with a soft shadow, parchment popups
// with a title ribbon, labels with a drop shadow, icon images and buttons
// whose press does something (ButtonAction). Screens built in code use it
// so they share one look.
#pragma once

#include "platform/math/vec.h"
#include "platform/ui/ui_types.h"

#include <functional>
#include <string>

namespace engine {
class Entity;
class World;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class PopupAdWatchedUI;

namespace game::ui_kit {

namespace palette {
inline constexpr engine::Color kCream = engine::Color::Hex(0xFFF4DC);
inline constexpr engine::Color kInk = engine::Color::Hex(0x3B2A1A);
inline constexpr engine::Color kParchment = engine::Color::Hex(0xF4E4C1);
inline constexpr engine::Color kParchmentEdge = engine::Color::Hex(0xB98A4E);
inline constexpr engine::Color kWood = engine::Color::Hex(0x7A4E26);
inline constexpr engine::Color kWoodDark = engine::Color::Hex(0x4A2E14);
inline constexpr engine::Color kGold = engine::Color::Hex(0xF2B632);
inline constexpr engine::Color kGreen = engine::Color::Hex(0x5BB33A);
inline constexpr engine::Color kGreenDark = engine::Color::Hex(0x2F7A1E);
inline constexpr engine::Color kRed = engine::Color::Hex(0xC8452F);
inline constexpr engine::Color kBlue = engine::Color::Hex(0x3C7FD1);
inline constexpr engine::Color kOrange = engine::Color::Hex(0xE07B28);
inline constexpr engine::Color kSlate = engine::Color::Hex(0x59606B);
inline constexpr engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
}  // namespace palette

// A screen canvas drawn above the world, lower orders first.
engine::Entity* Canvas(engine::World& world, const std::string& name, int sortingOrder);

// A child rectangle whose centre sits at `centre` reference pixels from the
// anchor point (y up), `size` pixels large.
engine::ui::RectTransform* Rect(engine::Entity* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size);
// The same anchored to the parent's top-left corner, with the centre given
// in pixels from that corner, y down (how a screen mock-up reads).
engine::ui::RectTransform* TopLeft(engine::Entity* parent, const std::string& name,
                                   engine::Vec2 centre, engine::Vec2 size);
engine::ui::RectTransform* TopRight(engine::Entity* parent, const std::string& name,
                                    engine::Vec2 centre, engine::Vec2 size);
// Centred on the parent, y up.
engine::ui::RectTransform* Centre(engine::Entity* parent, const std::string& name,
                                  engine::Vec2 centre, engine::Vec2 size);
engine::ui::RectTransform* Fill(engine::Entity* parent, const std::string& name);

// A sliced panel image on rect (the built-in rounded panel unless a sprite
// is given), not a raycast target.
engine::ui::Image* Panel(engine::ui::RectTransform* rect, engine::Color color,
                         const engine::ui::UiSprite* sprite = nullptr);
// A framed board: rect gets the frame colour and a child "Face" inset by
// `rim` on every side gets the face colour; returns the face.
engine::ui::RectTransform* Board(engine::ui::RectTransform* rect, engine::Color frame,
                                 engine::Color face, float rim);
// A soft shadow under a panel of that size and place.
void DropShadow(engine::Entity* parent, engine::Vec2 centre, engine::Vec2 size,
                engine::Vec2 anchor = {0.5f, 0.5f});
// An icon image by sprite name, aspect kept.
engine::ui::Image* Icon(engine::Entity* parent, const std::string& name, const std::string& sprite,
                        engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size);
engine::ui::Text* Label(engine::Entity* parent, const std::string& name, const std::string& text,
                        float size, engine::Color color = palette::kCream, bool bold = true,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// No text of the game's screens is smaller than this (reference pixels, so
// pixels at 1080 lines): the game sets it as the UI's floor for best fit.
inline constexpr float kReadableTextSize = 28.0f;

// Titles, buttons and numbers: the display face, light letters with an
// outline in `outline` (a dark brown unless given). Label applies it to
// bold labels of kDisplaySize and more; smaller numbers ask for it.
inline constexpr float kDisplaySize = 40.0f;
void DisplayType(engine::ui::Text* text);
void DisplayType(engine::ui::Text* text, engine::Color outline);
// Bound to a string table entry, following language changes.
engine::ui::Text* LocalizedLabel(engine::Entity* parent, const std::string& name,
                                 const std::string& table, const std::string& entry, float size,
                                 engine::Color color = palette::kCream, bool bold = true);

// A coloured button with a darker lip and an optional centred label;
// onClick runs on every tap.
engine::ui::Button* Button(engine::ui::RectTransform* rect, engine::Color color,
                           std::function<void()> onClick);
engine::ui::Button* LabelButton(engine::Entity* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size,
                                engine::Color color, const std::string& table,
                                const std::string& entry, std::function<void()> onClick);
// A round-cornered button showing an icon.
engine::ui::Button* IconButton(engine::Entity* parent, const std::string& name, engine::Vec2 anchor,
                               engine::Vec2 centre, float size, engine::Color color,
                               const std::string& icon, std::function<void()> onClick);

// A soft golden disc behind a reward's picture (not a raycast target).
engine::ui::Image* Glow(engine::Entity* parent, engine::Vec2 centre, float size);

// The sorting order of every toast: above every popup of the game and its
// backdrop (popups 30, the shop 35, the purchase notice 28'000, the store's
// confirmation 29'000), under only the full-screen advertisement (30'000),
// so a message is never hidden behind the screen it is about.
inline constexpr int kToastOrder = 29'500;

// An error toast (ToastUI) centred at `centre` from anchor, hidden until shown;
// it pops there and drifts 50 pixels up as it fades. It sorts at kToastOrder
// whatever canvas holds it.
engine::Entity* Toast(engine::Entity* parent, const std::string& name, engine::Vec2 anchor,
                      engine::Vec2 centre);

// A popup screen: a full-screen root (inactive) with a parchment panel of
// `size` centred at `centre` and a title ribbon over its top edge.
struct PopupFrame {
    engine::Entity* root = nullptr;
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Text* title = nullptr;
};
PopupFrame Popup(engine::Entity* parent, const std::string& name, engine::Vec2 centre,
                 engine::Vec2 size, engine::Color ribbon, const std::string& table,
                 const std::string& titleEntry);

// The "Reward received!" popup (named "AdWatched", hidden) with the reward's
// icon and amount and a Claim button that calls onClaim.
PopupAdWatchedUI* AdWatchedPopup(engine::Entity* parent, std::function<void()> onClaim);

}  // namespace game::ui_kit
