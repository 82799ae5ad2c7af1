/*
 * Plays the banner's pop whenever the panel is enabled and, at start, binds the localized title
 * and shows the back button. The running pop is held in a member, so that disabling the panel or
 * enabling it again can stop it first.
 */
#include "creative/creative_victory_ui.h"

#include "platform/localization/localization.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void CreativeVictoryUI::OnEnable() {
    engine::ui::RectTransform* sign = _rewardSign.Get();
    if (sign == nullptr) {
        return;
    }
    engine::Entity& e = sign->GetEntity();
    // Set before activation, so the banner first appears at 0.75; it then grows to 1.15 and
    // settles at 1, taking 0.15 seconds each way.
    e.GetTransform().SetLocalScale({kStartScale, kStartScale, 1.0f});
    e.SetActive(true);
    _pop.Kill();
    engine::TweenEngine& tweens = engine::TweenEngine::Of(GetWorld());
    _pop = tweens.NewSequence();
    _pop.Append(engine::ScaleTo(e, kPopScale, kPopHalfSeconds))
        .Append(engine::ScaleTo(e, 1.0f, kPopHalfSeconds))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

void CreativeVictoryUI::Start() {
    if (engine::ui::Text* title = _textLevel.Get()) {
        if (auto* localization = GetWorld().GetService<engine::Localization>()) {
            // A Ref rather than the raw pointer, since the callback may run after the text is
            // gone.
            engine::Ref<engine::ui::Text> ref(title);
            _title = engine::LocalizedString("Creative", "creative")
                         .Bind(*localization, [ref](const std::string& value) {
                             if (engine::ui::Text* t = ref.Get()) {
                                 t->SetText(value);
                             }
                         });
        }
    }
    if (engine::Entity* button = _goBackCreativeButton.Get()) {
        button->SetActive(true);
    }
}

void CreativeVictoryUI::OnDisable() {
    _pop.Kill();
}
