/*
 * Makes the sprite opaque on each enable and, if so configured, starts the fade; otherwise a
 * caller starts FadeOut. The fade works on its own colour copy, taken before the delay, so colour
 * changes made during the wait are overwritten.
 */
#include "battle/fadeout_sprite.h"

#include "platform/render/sprite_renderer.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/time.h"

void FadeoutSprite::ReadFields(engine::FieldReader& fields) {
    fields.Read("fadeOutOnEnable", _fadeOutOnEnable);
    fields.Read("timeBeforeFadeOut", _timeBeforeFadeOut);
    fields.Read("fadeOutTime", _fadeOutTime);
}

void FadeoutSprite::Awake() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void FadeoutSprite::OnEnable() {
    if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        r->SetColor(r->GetColor().WithAlpha(1.0f));
    }
    if (_fadeOutOnEnable) {
        StartRoutine(FadeOut());
    }
}

engine::Routine FadeoutSprite::FadeOut() {
    if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        _tempColor = r->GetColor();
    }
    co_await engine::WaitSeconds{_timeBeforeFadeOut};
    while (_tempColor.a > 0.0f) {
        const float dt = GetTime().DeltaTime();
        // With a fade time of 2 s, a 0.5 s frame removes 0.25 alpha. A time of zero or less clears
        // it in one step.
        _tempColor.a = _fadeOutTime > 0.0f ? _tempColor.a - dt / _fadeOutTime : 0.0f;
        if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
            r->SetColor(_tempColor.WithAlpha(_tempColor.a < 0.0f ? 0.0f : _tempColor.a));
        }
        if (_tempColor.a < 0.0f) {
            _tempColor.a = 0.0f;
        }
        // Yields only while something is left, so the event follows in the frame that reaches
        // zero.
        if (_tempColor.a > 0.0f) {
            co_await engine::NextFrame{};
        }
    }
    OnFadeoutFinished.Raise();
    if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        r->SetColor(_tempColor);
    }
}
