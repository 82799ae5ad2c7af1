/*
 * Fills the watched-ad popup and plays its sound. SetupUI chooses the icon by reward type, taking
 * products from the game manager's lists by index and currencies from the two sprites held here,
 * then writes the amount. The sound is independent of that: each enabling of the popup starts its
 * own delayed routine.
 */
#include "monetisation/popup_ad_watched_ui.h"

#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/audio_manager.h"

#include <string>
#include <vector>

namespace {

// The icon of entry index of a product list; null (and a log line) when
// the index names none.
template <typename T>
const std::string* ProductIcon(const std::vector<T*>& products, int index, const char* kind) {
    // The negative test comes first because the cast to size_t would turn -1 into a huge index. An
    // empty slot in the list counts as no product.
    if (index < 0 || index >= static_cast<int>(products.size()) ||
        products[static_cast<std::size_t>(index)] == nullptr) {
        engine::Log().error("Ad watched popup: no {} {} to show", kind, index);
        return nullptr;
    }
    return &products[static_cast<std::size_t>(index)]->Icon();
}

}  // namespace

void PopupAdWatchedUI::OnEnable() {
    StartRoutine(PlaySoundDelayed());
}

void PopupAdWatchedUI::SetupUI(const AdManager::Reward& reward) {
    engine::ui::Image* icon = _imageRewardIcon.Get();
    const GameManager* game = GameManager::Instance;
    switch (reward.RewardType()) {
        case AdManager::RewardType::SpecialAttack:
        case AdManager::RewardType::PlaceableItem: {
            if (game == nullptr) {
                engine::Log().error("Ad watched popup: no game state to find the reward's icon");
                break;
            }
            const std::string* name =
                reward.RewardType() == AdManager::RewardType::SpecialAttack
                    ? ProductIcon(game->SpecialAttacks, reward.Index(), "special attack")
                    : ProductIcon(game->PlaceableItems, reward.Index(), "placeable item");
            // When the lookup fails the previous icon stays, and the amount below is still
            // written.
            if (name != nullptr && icon != nullptr) {
                icon->SetSprite(std::string_view(*name));
            }
            break;
        }
        case AdManager::RewardType::Currency:
            if (icon != nullptr) {
                // For a currency the index is not a list position but a choice: 0 is the regular
                // currency, anything else the special one.
                icon->SetSprite(reward.Index() != 0 ? _specialCurrency : _regularCurrency);
            }
            break;
        // This type has no icon here, so just the amount changes.
        case AdManager::RewardType::LevelStartBoost:
            break;
    }
    if (engine::ui::Text* amount = _textRewardAmount.Get()) {
        amount->SetText(std::to_string(reward.Amount()));
    }
}

engine::Routine PopupAdWatchedUI::PlaySoundDelayed() {
    co_await engine::WaitRealSeconds{kSoundDelay};
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->PlaySound(AudioManager::SoundUI::Sound::AdPopupWatched);
    }
}
