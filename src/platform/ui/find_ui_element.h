// Finds a UI element for scripted play by its path of entity names from
// the scene root ("HUD/UnitButton/0") and says whether a player could tap
// it now: shown (active, on an enabled canvas, not faded out by a canvas
// group), interactable (a Selectable on it that is interactable), and its
// centre in reference pixels (1920 × 1080, top-left origin).
#pragma once

#include "platform/app/script_runner.h"

#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace engine::ui {

ScriptHost::ElementState FindUiElement(World& world, std::string_view path);

}  // namespace engine::ui
