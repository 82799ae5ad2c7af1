// The title and loading screen: the game's name over a night-blue field
// with a helmet crest, and a bar that fills while the game loads. Built
// before anything else and drawn at once, so a player's first frame is the
// game's and not a black window; it stays over start-up (under its sign-in
// and load-failed windows) and fades out once the first scene after
// start-up is built. It survives scene changes until then and removes itself.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {
class Entity;
class World;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class TitleScreen final : public engine::Component {
public:
    // Canvas order: above the start-up scene, under its windows (100, 200).
    static constexpr int kSortingOrder = 50;
    // Seconds of the fade once the game is in.
    static constexpr float kFadeSeconds = 0.35f;

    engine::Ref<engine::ui::Text> _title;
    engine::Ref<engine::ui::Text> _loading;
    engine::Ref<engine::ui::Image> _bar;
    engine::Ref<engine::ui::CanvasGroup> _group;

    void Awake() override;
    void Update() override;

    // True once a scene other than start-up is in and the fade has begun.
    bool Leaving() const { return _leaving; }

private:
    void Localize();

    engine::Subscription _sceneChanged;
    bool _localized = false;
    bool _leaving = false;
    float _shown = 0.0f;  // real seconds on screen
    float _fade = 0.0f;
};

// Builds the screen on a canvas of its own; returns its root.
engine::Entity* BuildTitleScreen(engine::World& world);

}  // namespace game
