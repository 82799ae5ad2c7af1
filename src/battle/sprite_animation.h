// Flip-book animation of a few sprites over AnimationLength seconds of
// scaled time, for effects that need no animation states (the ice shatter).
// Optionally loops, or destroys its entity once the last frame has shown.
#pragma once

#include "platform/core/event.h"
#include "platform/render/sprite.h"
#include "platform/runtime/component.h"

#include <vector>

namespace engine {
class SpriteRenderer;
class Template;
}  // namespace engine

class SpriteAnimation final : public engine::Component {
public:
    float AnimationLength = 1.0f;
    engine::Event<> OnAnimationFinished;

    // "spriteDisplay": path to the renderer (default: this entity's),
    // "sprites": sprite names, "animationLength", "destroyOnFinished", "loop".
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;

    engine::Routine PlayAnimation();

    // The designer length of the first SpriteAnimation on a template's root,
    // read from its description without building it; fallback when none.
    static float LengthInTemplate(const engine::Template& tmpl, float fallback);

private:
    engine::Ref<engine::SpriteRenderer> _spriteDisplay;
    std::vector<const engine::Sprite*> _sprites;
    bool _destroyOnFinished = false;
    bool _loop = false;
    float _lengthPerFrame = 0.0f;
};
