// The offer of a battle boost for an ad: the reward's icon on the popup and
// on its ad button, the amount, and "Get N" on the button. Lives on the
// popup's entity; whoever makes the offer calls SetupUI before showing it.
#pragma once

#include "monetisation/ad_manager.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class PopupBoostUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageRewardIcon;
    engine::Ref<engine::ui::Text> _textRewardAmount;
    engine::Ref<engine::ui::Image> _imageRewardAdButtonIcon;
    engine::Ref<engine::ui::Text> _textRewardAdAmount;

    void OnEnable() override;

    void SetupUI(const AdManager::Reward& reward);
};
