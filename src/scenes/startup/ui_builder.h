// The few UI pieces the start-up scenes draw: a screen canvas, panels, labels
// and a button, in the game's warm colours.
#pragma once

#include "platform/math/vec.h"
#include "platform/ui/ui_types.h"

#include <string>

namespace engine {
class Entity;
class World;
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game::startup_ui {

// A screen canvas filling the display, drawn above the world.
engine::Entity* Canvas(engine::World& world, const std::string& name, int sortingOrder);
engine::ui::RectTransform* Rect(engine::Entity* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
engine::ui::RectTransform* Fill(engine::Entity* parent, const std::string& name);
void Panel(engine::ui::RectTransform* rect, engine::Color color);
engine::ui::Text* Label(engine::Entity* parent, const std::string& name, const std::string& text,
                        float size, bool bold = false);
engine::ui::Button* Button(engine::Entity* parent, const std::string& name,
                           const std::string& label, engine::Vec2 position, engine::Vec2 size);

}  // namespace game::startup_ui
