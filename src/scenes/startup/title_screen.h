// The title and loading screen: the game's name over a night-blue field
// with a helmet crest, and a bar that fills while the game loads. Built
// before anything else and drawn at once, so a player's first frame is the
// game's and not a black window; it stays over start-up (under its sign-in
// and load-failed windows) and removes itself as soon as the first scene
// after start-up is built, so that scene's first frame is all the player's.
// Taps pass through it.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {
class Entity;
class World;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class TitleScreen final : public engine::Component {
public:
    // Canvas order: above the start-up scene, under its windows (100, 200).
    static constexpr int kSortingOrder = 50;
    engine::Ref<engine::ui::Text> _title;
    engine::Ref<engine::ui::Text> _loading;
    engine::Ref<engine::ui::Image> _bar;

    void Awake() override;
    void Update() override;

private:
    void Localize();

    engine::Subscription _sceneChanged;
    bool _localized = false;
    float _shown = 0.0f;  // real seconds on screen
};

// Builds the screen on a canvas of its own; returns its root.
engine::Entity* BuildTitleScreen(engine::World& world);

}  // namespace game
