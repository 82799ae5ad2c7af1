/*
 * Keeps the state that has to survive scene changes, and routes every balance change through two
 * setters, so clamping and change events happen in one place. The usual path to a faction or arena
 * battle is a Select call, which sets one kind of level and clears the others, then a Play call,
 * which loads the battle scene. The manager must have passed Awake before the static helpers find
 * it; until then they return 0 or null or do nothing. World services are looked up on each use and
 * tested for null, so none has to exist at start-up.
 */
#include "core/game_manager.h"

#include "core/constants.h"
#include "core/saturating.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/settings_store.h"

GameManager* GameManager::Instance = nullptr;

void GameManager::MapRectData::Populate(engine::Vec2 anchoredPosition, engine::Vec2 pivot,
                                        engine::Vec3 localScale) {
    AnchoredPosition = anchoredPosition;
    Pivot = pivot;
    LocalScale = localScale;
    DataPopulated = true;
}

void GameManager::Awake() {
    // A second manager, for example after the start-up scene is loaded again, removes its own
    // entity and leaves the first one with its balances in place.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
}

void GameManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here; without this test it would clear the
    // pointer to the surviving manager.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameManager::WireContent(ContentCatalogue& catalogue) {
    _content = &catalogue;
    Factions = catalogue.Factions;
    PlaceableItems = catalogue.PlaceableItems;
    SpecialAttacks = catalogue.SpecialAttacks;
    // The rewards are held by value, so this copies them: marking one claimed in the manager's
    // table does not change the catalogue's. The faction, item and attack lists copy only pointers
    // and share their records with the catalogue.
    StarRewards = catalogue.StarRewards;
    Arena = catalogue.Arena;
    CreativeLevel = catalogue.CreativeLevel;
}

void GameManager::SetSpecialCurrencyAmount(int value) {
    // Clamped before the comparison, so the flag describes the stored change: from 30, a value of
    // -5 stores 0 and raises false. Setting the same amount again also raises false.
    value = std::max(value, 0);
    const bool increased = value > _specialCurrencyAmount;
    _specialCurrencyAmount = value;
    // Raised after the store, so a listener that reads the balance gets the new one.
    OnSpecialCurrencyChanged.Raise(increased);
}

void GameManager::SetRegularCurrencyAmount(int value) {
    value = std::max(value, 0);
    const bool increased = value > _regularCurrencyAmount;
    _regularCurrencyAmount = value;
    OnRegularCurrencyChanged.Raise(increased);
}

void GameManager::AddSpecialCurrencyAmount(int credit) {
    // The sum is made in 64 bits and then clamped: 2147483600 plus 100 gives 2147483647. A
    // negative credit works too and stops at 0.
    SetSpecialCurrencyAmount(SaturatingAdd(_specialCurrencyAmount, credit));
}

void GameManager::AddRegularCurrencyAmount(int credit) {
    SetRegularCurrencyAmount(SaturatingAdd(_regularCurrencyAmount, credit));
}

bool GameManager::CanAfford(int price, Enums::CurrencyType currencyType) const {
    // Anything other than Special is checked against the regular balance. A balance equal to the
    // price is enough.
    const int balance = currencyType == Enums::CurrencyType::Special ? _specialCurrencyAmount
                                                                     : _regularCurrencyAmount;
    return balance >= price;
}

void GameManager::Buy(int price, Enums::CurrencyType currencyType) {
    // A refused payment is silent, so a caller that must know the outcome asks CanAfford first.
    // Past this test the subtraction cannot take the balance below 0: with 100 and a price of 40
    // it leaves 60, and the event carries false.
    if (!CanAfford(price, currencyType)) {
        return;
    }
    switch (currencyType) {
        case Enums::CurrencyType::Special:
            SetSpecialCurrencyAmount(_specialCurrencyAmount - price);
            break;
        case Enums::CurrencyType::Regular:
            SetRegularCurrencyAmount(_regularCurrencyAmount - price);
            break;
    }
}

void GameManager::SelectFaction(FactionData* factionData) {
    PlayerFaction = factionData;
    // The stored scroll and zoom belong to the map shown before. Only the flag is cleared; the old
    // numbers stay until the next Populate and mean nothing while it is false.
    CurrentMapRectData.DataPopulated = false;
}

void GameManager::SelectFactionLevel(FactionLevelData* factionLevelData) {
    SelectedArenaLevel = nullptr;
    SelectedFactionLevel.FactionLevelData = factionLevelData;
    SelectedLevelType = LevelType::FactionLevel;
    // Copied now because the record's own star count may rise with the win, and the battle's
    // result has to be compared with the count before it. A null level counts as 0 stars.
    SelectedFactionLevel.StarsBeforePlaying =
        factionLevelData != nullptr ? factionLevelData->StarsCollected : 0;
}

void GameManager::SelectArenaLevel(ArenaLevelData* arenaLevel) {
    SelectedFactionLevel.FactionLevelData = nullptr;
    SelectedArenaLevel = arenaLevel;
    CurrentMapRectData.DataPopulated = false;
    SelectedLevelType = LevelType::ArenaLevel;
}

void GameManager::SelectCreativeLevel() {
    SelectedFactionLevel.FactionLevelData = nullptr;
    SelectedArenaLevel = nullptr;
    CurrentMapRectData.DataPopulated = false;
    SelectedLevelType = LevelType::CreativeLevel;
}

void GameManager::PlayFactionLevel(engine::Vec2 anchoredPosition, engine::Vec2 pivot,
                                   engine::Vec3 localScale) {
    // Stored before the scene change, while the caller's map values are still at hand.
    // SelectFactionLevel leaves the flag alone, unlike the arena and creative selections.
    CurrentMapRectData.Populate(anchoredPosition, pivot, localScale);
    LoadScene(kBattleScene);
}

void GameManager::PlayArenaLevel() {
    LoadScene(kBattleScene);
}

void GameManager::LoadScene(int sceneIndex) {
    // Read before the load is requested, so it names the scene being left.
    PreviousSceneIndex = GetWorld().Scenes().ActiveSceneIndex();
    GetWorld().Scenes().LoadScene(sceneIndex);
}

void GameManager::CheckUnlockFactionUnitsArena() {
    for (FactionData* faction : Factions) {
        // Units are looked at only inside a faction that passes, so a unit whose own condition is
        // met still waits for its faction. Unlike the arena below, factions and units are not
        // tested here for being unlocked already.
        if (!faction->ShouldBeUnlocked()) {
            continue;
        }
        faction->Unlock();
        for (UnitData* unit : faction->Units()) {
            if (unit->ShouldBeUnlocked()) {
                unit->Unlock();
            }
        }
    }
    if (Arena != nullptr && !Arena->Unlocked() && Arena->ShouldBeUnlocked()) {
        Arena->SetUnlocked(true);
    }
}

bool GameManager::IsVibrationEnabled() const {
    const auto* settings = GetWorld().GetService<engine::SettingsStore>();
    // Without a settings store the default applies: vibration on.
    return settings == nullptr || settings->GetInt(Constants::VibrationEnabled, 1) == 1;
}

void GameManager::ToggleVibration() {
    auto* settings = GetWorld().GetService<engine::SettingsStore>();
    if (settings == nullptr) {
        engine::Log().error("Game Manager: no settings store to keep the vibration setting");
        return;
    }
    // The default of 1 must match IsVibrationEnabled: with nothing stored, vibration counts as on
    // and the first toggle writes 0. A stored value other than 1 counts as off and becomes 1.
    if (settings->GetInt(Constants::VibrationEnabled, 1) == 1) {
        settings->SetInt(Constants::VibrationEnabled, 0);
        return;
    }
    settings->SetInt(Constants::VibrationEnabled, 1);
    // Switching on gives one buzz as confirmation; switching off returned earlier without one.
    if (auto* device = GetWorld().GetService<engine::Device>()) {
        device->Vibrate();
    }
}

void GameManager::Vibrate() {
    if (!IsVibrationEnabled()) {
        return;
    }
    if (auto* device = GetWorld().GetService<engine::Device>()) {
        device->Vibrate();
    }
}

void GameManager::ChangeLanguage(const std::string& id) {
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr) {
        engine::Log().error("Game Manager: no localization to select \"{}\"", id);
        return;
    }
    if (!localization->SetSelectedLocale(id)) {
        engine::Log().warn("Game Manager: no locale \"{}\"", id);
    }
}

int GameManager::TotalStars() {
    return Instance != nullptr ? Instance->TotalStarsCollectedAmount : 0;
}

void GameManager::RequestSave() {
    if (Instance == nullptr) {
        return;
    }
    if (auto* saver = Instance->GetWorld().GetService<SaveRequester>()) {
        saver->Save();
    }
}

AnalyticsEvents* GameManager::Analytics() {
    // Null both without a manager and without a registered analytics service, so callers test the
    // result before use.
    return Instance != nullptr ? Instance->GetWorld().GetService<AnalyticsEvents>() : nullptr;
}
