/*
 * Pulses a decoration's sprite between its own colour and a fainter one. PlayHighlightEffect
 * remembers the colour and starts an endless tween; StopHightlightEffect kills it and restores
 * that colour, also on destruction.
 */
#include "creative/creative_item.h"

#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"

void CreativeItem::Awake() {
    _spriteDisplay = GetComponent<engine::SpriteRenderer>();
    _highlightEffectImage = GetComponentInChildren<engine::ui::Image>(true);
}

void CreativeItem::OnDestroy() {
    StopHightlightEffect();
}

void CreativeItem::PlayHighlightEffect() {
    // Has to run before the colour is read: a restart in mid-fade would otherwise take the faded
    // colour as the original.
    StopHightlightEffect();
    engine::SpriteRenderer* sprite = _spriteDisplay.Get();
    if (sprite == nullptr) {
        return;
    }
    _originalColor = sprite->GetColor();
    // The tween callbacks test this reference on each call, so a missing sprite reads as white and
    // is not written.
    engine::Ref<engine::SpriteRenderer> target(sprite);
    auto get = [target] { return target ? target->GetColor() : engine::Color::White(); };
    auto set = [target](engine::Color c) {
        if (target) {
            target->SetColor(c);
        }
    };
    engine::TweenEngine& tweens = engine::TweenEngine::Of(GetWorld());
    _hightlightEffect = tweens.NewSequence();
    _hightlightEffect
        .Append(
            tweens.To(get, set, _originalColor.WithAlpha(kHighlightAlpha), kHighlightHalfPeriod))
        .Append(tweens.To(get, set, _originalColor, kHighlightHalfPeriod))
        .SetLoops(engine::kInfiniteLoops)
        .SetOwner(this);
}

void CreativeItem::StopHightlightEffect() {
    // With no running tween the remembered colour may be out of date, so the sprite is left alone.
    if (!_hightlightEffect.IsActive()) {
        return;
    }
    _hightlightEffect.Kill();
    if (engine::SpriteRenderer* sprite = _spriteDisplay.Get()) {
        sprite->SetColor(_originalColor);
    }
}
