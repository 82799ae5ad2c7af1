// A decoration of the creative editor: its kind (ID, its index in the
// catalogue's CreativeItemDB) and the pulsing highlight it shows while the
// player edits it. Added to each decoration the editor creates; the battle
// builds decorations without it, as scenery.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine

class CreativeItem final : public engine::Component {
public:
    static constexpr float kHighlightAlpha = 0.375f;
    static constexpr float kHighlightHalfPeriod = 0.75f;

    int ID = 0;

    void Awake() override;
    void OnDestroy() override;

    // Fades the sprite to kHighlightAlpha and back, forever, from its colour now.
    void PlayHighlightEffect();
    // Kills a running highlight and gives the sprite its colour back.
    void StopHightlightEffect();
    bool Highlighted() const { return _hightlightEffect.IsActive(); }

private:
    engine::Ref<engine::SpriteRenderer> _spriteDisplay;
    engine::Sequence _hightlightEffect;
    engine::Color _originalColor = engine::Color::White();
    engine::Ref<engine::ui::Image> _highlightEffectImage;
};
