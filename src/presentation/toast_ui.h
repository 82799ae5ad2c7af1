// The short message banner over a screen ("Not enough coins"): every time
// its entity is activated it pops, drifts and fades out on real time (so it
// also runs in a paused battle), then hides itself. Showing: set
// ErrorMessage, deactivate the entity if it is active, activate it (Show
// does exactly that); a new message replaces the one on screen, there is
// no queue. Lives on the toast's entity; the text is among its children.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

#include <string>

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class ToastUI final : public engine::Component {
public:
    // The banner's colours at the start of every showing.
    static constexpr engine::Color kBackgroundColor{0.0f, 0.0f, 0.0f, 0.75f};
    static constexpr engine::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};

    float _defaultSize = 1.0f;
    float _newSize = 1.0f;
    float _pulseDuration = 0.2f;
    engine::Vec2 _startPosition;
    engine::Vec2 _endPosition;
    float _moveDuration = 0.5f;
    float _fadeStartDelay = 1.5f;
    float _fadeDuration = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    const std::string& ErrorMessage() const { return _errorMessage; }
    void SetErrorMessage(std::string message) { _errorMessage = std::move(message); }

    // The showing protocol in one call.
    void Show(std::string message);

private:
    void Reset();
    void KillTweens();

    engine::Ref<engine::ui::RectTransform> _rect;
    engine::Ref<engine::ui::Image> _imageBackground;
    engine::Ref<engine::ui::Text> _textErrorMessage;

    std::string _errorMessage;
    engine::Tween _pulseTween;
    engine::Tween _moveTween;
    engine::Tween _fadeBackgroundTween;
    engine::Tween _fadeTextTween;
};
