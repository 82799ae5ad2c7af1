// Fades its entity's sprite to transparent: a dead unit's corpse, effects.
// FadeOut waits TimeBeforeFadeOut, then lowers alpha by frame time over
// FadeOutTime and raises OnFadeoutFinished when nothing is left.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class FadeoutSprite final : public engine::Component {
public:
    engine::Event<> OnFadeoutFinished;

    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;

    engine::Routine FadeOut();

    float TimeBeforeFadeOut() const { return _timeBeforeFadeOut; }
    void SetTimeBeforeFadeOut(float v) { _timeBeforeFadeOut = v; }
    float FadeOutTime() const { return _fadeOutTime; }
    void SetFadeOutTime(float v) { _fadeOutTime = v; }
    engine::Color TempColor() const { return _tempColor; }

private:
    bool _fadeOutOnEnable = false;
    float _timeBeforeFadeOut = 0.0f;
    float _fadeOutTime = 1.0f;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Color _tempColor = engine::Color::White();
};
