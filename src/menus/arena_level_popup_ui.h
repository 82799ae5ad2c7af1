// The arena level popup, opened from the arena menu for the level to play
// next: the unit cards of every faction (five places each), the five deck
// slots, what the level pays, and play, plainly or after the level-start
// boost ad. A unit is in the deck at most once; without a unit in the deck
// nothing starts and the play buttons say so. The deck the player built is
// kept on the arena for the run and offered again on the next opening.
// Listens to the ad manager only while open.
#pragma once

#include "monetisation/ad_manager.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <memory>
#include <vector>

namespace engine {
class Entity;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class ArenaDeckButtonUI;
class ArenaLevelData;
class ArenaSelectCardUI;
class ToastUI;
class UnitData;

class ArenaLevelPopupUI final : public engine::Component {
public:
    static constexpr int kDeckSize = 5;
    static constexpr int kCardsPerFaction = 5;

    std::vector<engine::Ref<ArenaDeckButtonUI>> _arenaDeckButtons;
    // Faction i's unit j is card kCardsPerFaction * i + j.
    std::vector<engine::Ref<ArenaSelectCardUI>> _arenaSelectCards;
    // Its parent is the crystal row.
    engine::Ref<engine::ui::Text> _textSpecialCurrencyAmountReward;
    engine::Ref<engine::ui::Text> _textRegularCurrencyAmountReward;
    engine::Ref<engine::ui::Text> _textLevelName;
    engine::Ref<engine::ui::Button> _playButton;
    engine::Ref<engine::ui::Button> _watchAdButton;
    // "Pick at least one unit", shown while the deck is empty.
    engine::Ref<engine::Entity> _emptyDeckHint;
    engine::Ref<ToastUI> _toast;

    void OnEnable() override;
    void OnDisable() override;

    // The level numbered LevelReached, or null past the end of the ladder.
    ArenaLevelData* GetArenaLevelData() const;
    void SetUnits();
    // Into the first empty slot; false when the deck is full or already holds it.
    bool SelectUnit(UnitData* unit);
    // Shows the unit's card again; false when no card holds it.
    bool DeselectUnit(UnitData* unit);
    // Writes the deck into the level (gaps stay empty); false, with a toast,
    // when it holds no unit.
    bool CheckCanPlay();
    void PlayClicked();
    void WatchAdClicked();
    void AdManager_OnShowAdFailed();
    void AdManager_OnRewardedAdWatched(const std::shared_ptr<AdManager::Reward>& reward);

    // Keeps the slots as they are now on the arena, for the next opening.
    void RememberDeck();
    ArenaLevelData* PreparedLevel() const { return _arenaLevelData; }

private:
    ArenaSelectCardUI* CardOf(const UnitData* unit) const;
    bool InDeck(const UnitData* unit) const;
    void RestoreDeck();
    void RefreshPlayable();
    void ShowToast(const char* table, const char* entry);
    void StartLevel(bool adWatched);

    ArenaLevelData* _arenaLevelData = nullptr;
    engine::Subscription _showAdFailed;
    engine::Subscription _rewardedAdWatched;
};
