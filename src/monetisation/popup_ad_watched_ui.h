// The popup that confirms what a watched ad paid: the reward's icon and
// amount, and a chime a moment after it opens. After an ad in a battle the
// time scale is 0, so the chime waits on real time. Lives on the popup's
// entity; whoever received the reward calls SetupUI and shows it.
#pragma once

#include "monetisation/ad_manager.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
class Text;
struct UiSprite;
}  // namespace engine::ui

class PopupAdWatchedUI final : public engine::Component {
public:
    // Seconds of real time between opening and the chime.
    static constexpr float kSoundDelay = 0.25f;

    engine::Ref<engine::ui::Image> _imageRewardIcon;
    engine::Ref<engine::ui::Text> _textRewardAmount;
    const engine::ui::UiSprite* _regularCurrency = nullptr;
    const engine::ui::UiSprite* _specialCurrency = nullptr;

    void OnEnable() override;

    void SetupUI(const AdManager::Reward& reward);

private:
    engine::Routine PlaySoundDelayed();
};
