/*
 * Runs one showing of the banner per activation. Enabling first restores the starting look, then
 * starts tweens for size, position and the opacity of background and text; the end of the text
 * fade deactivates the entity. Reset restores the starting state and cancels the old tweens
 * through KillTweens, so a showing cut short does not disturb the next one.
 */
#include "presentation/toast_ui.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// A tween of a graphic's opacity, reaching it through a checked reference.
template <typename G>
engine::Tween FadeOut(engine::TweenEngine& tweens, engine::Ref<G> graphic, float duration) {
    // The reference is held by value, so each call checks anew whether the graphic still exists;
    // if not, the opacity reads as 0 and writes are dropped.
    return tweens.To(
        [graphic] {
            const G* g = graphic.Get();
            return g == nullptr ? 0.0f : g->GetColor().a;
        },
        [graphic](float a) {
            if (G* g = graphic.Get()) {
                g->SetColor(g->GetColor().WithAlpha(a));
            }
        },
        0.0f, duration);
}

}  // namespace

void ToastUI::Awake() {
    _rect = GetComponent<engine::ui::RectTransform>();
    _imageBackground = GetComponent<engine::ui::Image>();
    _textErrorMessage = GetComponentInChildren<engine::ui::Text>(true);
}

void ToastUI::OnEnable() {
    // Must come before the new tweens, since it kills the old ones and sets the values the new
    // ones start from.
    Reset();
    // The text is copied to the label only here, so SetErrorMessage alone does not change a banner
    // already showing.
    if (engine::ui::Text* text = _textErrorMessage.Get()) {
        text->SetText(_errorMessage);
    }

    auto& tweens = engine::TweenEngine::Of(GetWorld());
    _pulseTween = tweens
                      .To([this] { return GetTransform().LocalScale().x; },
                          [this](float s) {
                              const engine::Vec3 old = GetTransform().LocalScale();
                              GetTransform().SetLocalScale({s, s, old.z});
                          },
                          _newSize, _pulseDuration)
                      .SetTimeBase(engine::TimeBase::Real)
                      .SetOwner(this);
    if (_rect) {
        engine::Ref<engine::ui::RectTransform> rect = _rect;
        _moveTween = tweens
                         .To(
                             [rect] {
                                 const auto* r = rect.Get();
                                 return r == nullptr ? engine::Vec2{} : r->AnchoredPosition();
                             },
                             [rect](engine::Vec2 p) {
                                 if (auto* r = rect.Get()) {
                                     r->SetAnchoredPosition(p);
                                 }
                             },
                             _endPosition, _moveDuration)
                         .SetTimeBase(engine::TimeBase::Real)
                         .SetOwner(this);
    }
    if (_imageBackground) {
        _fadeBackgroundTween = FadeOut(tweens, _imageBackground, _fadeDuration)
                                   .SetDelay(_fadeStartDelay)
                                   .SetTimeBase(engine::TimeBase::Real)
                                   .SetOwner(this);
    }
    // Ends the showing: with the default delay of 1.5 s and fade of 0.5 s the entity hides after 2
    // s.
    if (_textErrorMessage) {
        _fadeTextTween = FadeOut(tweens, _textErrorMessage, _fadeDuration)
                             .SetDelay(_fadeStartDelay)
                             .SetTimeBase(engine::TimeBase::Real)
                             .OnComplete([this] { GetEntity().SetActive(false); })
                             .SetOwner(this);
    }
}

void ToastUI::OnDestroy() {
    KillTweens();
}

void ToastUI::Show(std::string message) {
    SetErrorMessage(std::move(message));
    // A showing starts from OnEnable, so a banner that is already active is switched off first to
    // make it start over.
    if (GetEntity().ActiveSelf()) {
        GetEntity().SetActive(false);
    }
    GetEntity().SetActive(true);
}

void ToastUI::Reset() {
    KillTweens();
    const engine::Vec3 old = GetTransform().LocalScale();
    // Only x and y are scaled; z keeps its value.
    GetTransform().SetLocalScale({_defaultSize, _defaultSize, old.z});
    if (auto* rect = _rect.Get()) {
        rect->SetAnchoredPosition(_startPosition);
    }
    if (auto* image = _imageBackground.Get()) {
        image->SetColor(kBackgroundColor);
    }
    if (auto* text = _textErrorMessage.Get()) {
        text->SetColor(kTextColor);
    }
}

void ToastUI::KillTweens() {
    _pulseTween.Kill();
    _moveTween.Kill();
    _fadeBackgroundTween.Kill();
    _fadeTextTween.Kill();
}
