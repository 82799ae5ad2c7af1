// Frame-by-frame animation of an interface image (a coin spin, a burst) on
// real time, so it plays while a battle is paused. Every frame lasts
// AnimationLength / Sprites.size(), also when StartSpriteIndex skips some,
// so a run from a later index is shorter than AnimationLength. The sprites
// belong to the UI's sprite set, which outlives every scene.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <vector>

namespace engine::ui {
class Image;
struct UiSprite;
}  // namespace engine::ui

class SpriteAnimationUI final : public engine::Component {
public:
    // The image that shows the frames; the one on this entity when left empty.
    engine::Ref<engine::ui::Image> _image;
    std::vector<const engine::ui::UiSprite*> Sprites;
    float AnimationLength = 1.0f;
    int StartSpriteIndex = 0;
    bool _loop = false;
    bool _destroyOnFinished = false;

    // After the last frame of each run.
    engine::Event<> OnAnimationFinished;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Animate();

    float _lengthPerFrame = 0.0f;
};
