/*
 * Carries the player's deck from the cards to the level that is started. Opening fills the cards
 * and then restores the remembered deck; after that, cards call SelectUnit and slots call
 * DeselectUnit, and both refresh the play buttons. While the popup is open the slots themselves
 * are the record of the deck. CheckCanPlay copies them into the level before a start or an ad, and
 * RememberDeck copies them to the arena for the next opening.
 */
#include "menus/arena_level_popup_ui.h"

#include "analytics/analytics_manager.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "core/faction_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "menus/arena_deck_button_ui.h"
#include "menus/arena_select_card_ui.h"
#include "menus/level_screen_parts.h"
#include "platform/core/log.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/toast_ui.h"

#include <string>

namespace {

// Null without a game manager, so callers check the result before using it.
ArenaData* Arena() {
    return GameManager::Instance != nullptr ? GameManager::Instance->Arena : nullptr;
}

}  // namespace

void ArenaLevelPopupUI::OnEnable() {
    if (AdManager* ads = AdManager::Instance) {
        _showAdFailed = ads->OnShowAdFailed.Subscribe([this] { AdManager_OnShowAdFailed(); });
        _rewardedAdWatched = ads->OnRewardedAdWatched.Subscribe(
            [this](const std::shared_ptr<AdManager::Reward>& reward) {
                AdManager_OnRewardedAdWatched(reward);
            });
    }
    // Looked up on each opening, since LevelReached may have moved on. When it is null the rewards
    // read 0 and the play buttons stay off.
    _arenaLevelData = GetArenaLevelData();
    if (_arenaLevelData != nullptr) {
        // Five empty places replace the units of an earlier opening; CheckCanPlay fills them in.
        _arenaLevelData->PlayerUnits.assign(kDeckSize, nullptr);
        level_screen::SetText(_textLevelName, _arenaLevelData->Name());
    }
    // The cards come first: RestoreDeck finds a card by its unit and asks whether it is usable,
    // and a card that was never set up answers neither.
    SetUnits();
    RestoreDeck();

    const int coins = _arenaLevelData != nullptr ? _arenaLevelData->RegularCurrencyReward() : 0;
    const int crystals = _arenaLevelData != nullptr ? _arenaLevelData->SpecialCurrencyReward() : 0;
    level_screen::SetText(_textRegularCurrencyAmountReward, std::to_string(coins));
    if (const engine::ui::Text* text = _textSpecialCurrencyAmountReward.Get()) {
        level_screen::SetActive(text->GetEntity().Parent(), crystals > 0);
    }
    if (crystals > 0) {
        level_screen::SetText(_textSpecialCurrencyAmountReward, std::to_string(crystals));
    }
    // RestoreDeck fills the slots directly, without SelectUnit, so the buttons and the hint are
    // brought up to date here.
    RefreshPlayable();
}

void ArenaLevelPopupUI::OnDisable() {
    _showAdFailed.Reset();
    _rewardedAdWatched.Reset();
    // Cards were hidden while their units were in the deck. All of them are shown again, so the
    // next opening starts from a full set and RestoreDeck hides only what it puts back.
    for (const auto& card : _arenaSelectCards) {
        level_screen::SetActive(card, true);
    }
    if (const engine::ui::Text* text = _textSpecialCurrencyAmountReward.Get()) {
        level_screen::SetActive(text->GetEntity().Parent(), false);
    }
}

ArenaLevelData* ArenaLevelPopupUI::GetArenaLevelData() const {
    const ArenaData* arena = Arena();
    return arena != nullptr ? arena->LevelAt(arena->LevelReached) : nullptr;
}

void ArenaLevelPopupUI::SetUnits() {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return;
    }
    // Scripts pick cards by their place among the cards that can be picked:
    // "Card/0" is the first owned unit of the first unlocked faction.
    int usable = 0;
    for (std::size_t i = 0; i < game->Factions.size(); ++i) {
        const FactionData* faction = game->Factions[i];
        const auto& units = faction->Units();
        // Units past the fifth get no card; otherwise they would spill into the next faction's
        // places.
        for (std::size_t j = 0; j < units.size() && j < kCardsPerFaction; ++j) {
            // Unit 3 of faction 2 is card 5 * 2 + 3 = 13. A faction with fewer units leaves its
            // remaining places untouched, so the next faction still starts at a multiple of five.
            const std::size_t index = kCardsPerFaction * i + j;
            ArenaSelectCardUI* card =
                index < _arenaSelectCards.size() ? _arenaSelectCards[index].Get() : nullptr;
            if (card == nullptr) {
                continue;
            }
            card->SetUnit(units[j], faction);
            // The counter moves on only for usable cards. If cards 0 and 2 are usable and card 1
            // is not, they are named "0", "Locked1" and "1". Usable reads what SetUnit stored, so
            // the name is set after it.
            card->GetEntity().SetName(card->Usable() ? std::to_string(usable++)
                                                     : "Locked" + std::to_string(index));
        }
    }
}

// Changes the slots only. On true the calling card hides itself and has the deck remembered;
// whether the unit may be picked is also checked by the card.
bool ArenaLevelPopupUI::SelectUnit(UnitData* unit) {
    if (unit == nullptr || InDeck(unit)) {
        return false;
    }
    for (const auto& slot : _arenaDeckButtons) {
        if (ArenaDeckButtonUI* s = slot.Get(); s != nullptr && s->GetUnitData() == nullptr) {
            s->SetUnit(unit);
            RefreshPlayable();
            return true;
        }
    }
    return false;
}

// The slot must have let go of the unit before this call, because RefreshPlayable counts what the
// slots hold.
bool ArenaLevelPopupUI::DeselectUnit(UnitData* unit) {
    ArenaSelectCardUI* card = CardOf(unit);
    if (card == nullptr) {
        return false;
    }
    card->GetEntity().SetActive(true);
    RefreshPlayable();
    return true;
}

bool ArenaLevelPopupUI::CheckCanPlay() {
    // The deck has five places however many slots are wired, and each unit keeps its slot's index:
    // units in slots 0 and 3 give unit, null, null, unit, null.
    std::vector<UnitData*> deck(kDeckSize, nullptr);
    bool any = false;
    for (std::size_t j = 0; j < _arenaDeckButtons.size() && j < deck.size(); ++j) {
        if (const ArenaDeckButtonUI* slot = _arenaDeckButtons[j].Get()) {
            deck[j] = slot->GetUnitData();
            any = any || deck[j] != nullptr;
        }
    }
    // Written before the result is known, so an empty deck also replaces whatever the level held.
    if (_arenaLevelData != nullptr) {
        _arenaLevelData->PlayerUnits = deck;
    }
    if (any && _arenaLevelData != nullptr) {
        return true;
    }
    ShowToast("Arena", "toastNoUnitsSelected");
    return false;
}

void ArenaLevelPopupUI::PlayClicked() {
    if (CheckCanPlay()) {
        StartLevel(false);
    }
}

void ArenaLevelPopupUI::WatchAdClicked() {
    // The deck goes into the level before the ad is shown, since the reward handler starts the
    // level without checking the slots again.
    if (!CheckCanPlay()) {
        return;
    }
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowRewardedAds(AdManager::PlacementLevelStartBoost);
        return;
    }
    // Without an ad manager there is no ad to show, which the player hears as a failure.
    AdManager_OnShowAdFailed();
}

void ArenaLevelPopupUI::AdManager_OnShowAdFailed() {
    level_screen::PlaySound(AudioManager::SoundUI::Sound::Click);
    ShowToast("GeneralPopups", "toastNetworkError");
}

void ArenaLevelPopupUI::AdManager_OnRewardedAdWatched(
    const std::shared_ptr<AdManager::Reward>& /*reward*/) {
    // The boost itself waits in the ad manager for the battle to take it.
    const AdManager* ads = AdManager::Instance;
    // A reward may belong to another placement, and only the level-start one may start a level
    // from here.
    if (ads == nullptr || ads->CurrentPlacement() != AdManager::PlacementLevelStartBoost ||
        _arenaLevelData == nullptr) {
        return;
    }
    StartLevel(true);
}

// Called after the player's own changes, once the slot has been filled or emptied. Closing must
// not call it, because the slots empty themselves then and the remembered deck would be lost.
void ArenaLevelPopupUI::RememberDeck() {
    ArenaData* arena = Arena();
    if (arena == nullptr) {
        return;
    }
    arena->Deck.assign(kDeckSize, nullptr);
    for (std::size_t j = 0; j < _arenaDeckButtons.size() && j < arena->Deck.size(); ++j) {
        if (const ArenaDeckButtonUI* slot = _arenaDeckButtons[j].Get()) {
            arena->Deck[j] = slot->GetUnitData();
        }
    }
}

// A null unit would match a card that has none, so callers rule out null first.
ArenaSelectCardUI* ArenaLevelPopupUI::CardOf(const UnitData* unit) const {
    for (const auto& card : _arenaSelectCards) {
        if (ArenaSelectCardUI* c = card.Get(); c != nullptr && c->GetUnitData() == unit) {
            return c;
        }
    }
    return nullptr;
}

// An empty slot matches null, so both callers make sure they have a unit before asking.
bool ArenaLevelPopupUI::InDeck(const UnitData* unit) const {
    for (const auto& slot : _arenaDeckButtons) {
        if (const ArenaDeckButtonUI* s = slot.Get(); s != nullptr && s->GetUnitData() == unit) {
            return true;
        }
    }
    return false;
}

void ArenaLevelPopupUI::RestoreDeck() {
    const ArenaData* arena = Arena();
    if (arena == nullptr) {
        return;
    }
    // Each unit back in the slot it had, as long as it can still be picked.
    for (std::size_t j = 0; j < arena->Deck.size() && j < _arenaDeckButtons.size(); ++j) {
        UnitData* unit = arena->Deck[j];
        ArenaDeckButtonUI* slot = _arenaDeckButtons[j].Get();
        ArenaSelectCardUI* card = unit != nullptr ? CardOf(unit) : nullptr;
        // A unit is skipped when it has no card, can no longer be picked or already sits in a
        // slot, which keeps it from appearing twice. Its slot then stays empty and later units do
        // not move up.
        if (slot == nullptr || card == nullptr || !card->Usable() || InDeck(unit)) {
            continue;
        }
        slot->SetUnit(unit);
        card->GetEntity().SetActive(false);
    }
}

void ArenaLevelPopupUI::RefreshPlayable() {
    bool any = false;
    for (const auto& slot : _arenaDeckButtons) {
        const ArenaDeckButtonUI* s = slot.Get();
        any = any || (s != nullptr && s->GetUnitData() != nullptr);
    }
    // The hint depends on the deck alone, the buttons also on a level. Past the end of the ladder,
    // a filled deck hides the hint but leaves both buttons off.
    const bool playable = any && _arenaLevelData != nullptr;
    for (const auto* ref : {&_playButton, &_watchAdButton}) {
        if (engine::ui::Button* button = ref->Get()) {
            button->SetInteractable(playable);
        }
    }
    level_screen::SetActive(_emptyDeckHint, !any);
}

void ArenaLevelPopupUI::ShowToast(const char* table, const char* entry) {
    ToastUI* toast = _toast.Get();
    if (toast == nullptr) {
        return;
    }
    const auto* localization = GetWorld().GetService<engine::Localization>();
    // Without the localization service the toast still appears, with an empty text.
    toast->Show(localization != nullptr ? localization->GetString(table, entry) : std::string());
}

void ArenaLevelPopupUI::StartLevel(bool adWatched) {
    GameManager* game = GameManager::Instance;
    if (game == nullptr || _arenaLevelData == nullptr) {
        engine::Log().error("Arena popup: no game manager or no level to start");
        return;
    }
    // Only a start that follows an ad is reported here.
    if (adWatched) {
        if (AnalyticsManager* analytics = AnalyticsManager::Instance) {
            analytics->LevelStartedEvent(_arenaLevelData->Name(), true);
        }
    }
    // PlayArenaLevel takes no level, so the choice has to be made before it.
    game->SelectArenaLevel(_arenaLevelData);
    game->PlayArenaLevel();
}
