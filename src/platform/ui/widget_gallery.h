// Every widget of the UI toolkit in its states, on one screen, in the
// game's warm palette: buttons (normal, pressed, disabled), toggles and a
// switch group, a slider, bars and a radial cooldown, rich text with icons,
// a digits-only input field, a scrolling level list and a popup over a
// blurred backdrop. The playground scene shows it; screenshots of it are
// how we judge the look. Load the icons into the sprite set first
// (UiSpriteSet::LoadSvgFolder on content/art/ui/icons).
#pragma once

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace engine::ui {

// Builds the gallery under parent (an entity of a canvas), or on a new
// overlay canvas when parent is null. Returns the gallery's root entity.
Entity* BuildWidgetGallery(World& world, Entity* parent);

}  // namespace engine::ui
