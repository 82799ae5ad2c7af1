// The game's state for one run: the roots of the content catalogue, both
// balances, the star total, what the player selected to play next and the
// star-reward table. It changes scenes, checks and takes payments, applies
// star unlocks, and owns the vibration setting and the language switch. A
// manager singleton on the start-up scene's entity, reached as Instance.
#pragma once

#include "core/analytics_events.h"
#include "core/content_catalogue.h"
#include "core/enums.h"
#include "core/save_requester.h"
#include "core/star_reward_data.h"
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <cstdint>
#include <string>
#include <vector>

class GameManager final : public engine::Component {
public:
    enum class LevelType : std::int32_t {
        None = 0,
        FactionLevel = 1,
        ArenaLevel = 2,
        CreativeLevel = 3
    };

    // The selected campaign level and its stars when it was selected.
    struct FactionLevel {
        ::FactionLevelData* FactionLevelData = nullptr;
        bool Won = false;
        // 0 means the coming win is a first win.
        int StarsBeforePlaying = 0;
    };

    using StarRewardData = ::StarRewardData;

    // Where the player's campaign map was scrolled and zoomed when a level was
    // started, so the main menu reopens it there after the battle.
    struct MapRectData {
        bool DataPopulated = false;
        engine::Vec2 AnchoredPosition;
        engine::Vec2 Pivot;
        engine::Vec3 LocalScale;

        void Populate(engine::Vec2 anchoredPosition, engine::Vec2 pivot, engine::Vec3 localScale);
    };

    static constexpr int kStartupScene = 0;
    static constexpr int kMainMenuScene = 1;
    static constexpr int kBattleScene = 2;
    static constexpr int kTutorialScene = 3;
    static constexpr int kCreativeScene = 4;

    static GameManager* Instance;

    // Designer roots, wired from the loaded catalogue (WireContent).
    std::vector<FactionData*> Factions;
    std::vector<PlaceableItemData*> PlaceableItems;
    std::vector<SpecialAttackData*> SpecialAttacks;
    std::vector<StarRewardData> StarRewards;
    ArenaData* Arena = nullptr;

    LevelType SelectedLevelType = LevelType::None;
    FactionLevel SelectedFactionLevel;
    ArenaLevelData* SelectedArenaLevel = nullptr;
    CreativeLevelData* CreativeLevel = nullptr;
    int PreviousSceneIndex = 0;
    MapRectData CurrentMapRectData;
    FactionData* PlayerFaction = nullptr;
    int TotalStarsCollectedAmount = 0;

    engine::Event<bool> OnSpecialCurrencyChanged;
    engine::Event<bool> OnRegularCurrencyChanged;
    engine::Event<> OnStarRewardClaimed;
    // Declared for the connectivity check; nothing raises it yet.
    engine::Event<bool> OnInternetConnectionEstablished;

    void Awake() override;
    void OnDestroy() override;

    // Points the roots at the catalogue, which must outlive the manager.
    void WireContent(ContentCatalogue& catalogue);
    ContentCatalogue* Content() const { return _content; }

    int SpecialCurrencyAmount() const { return _specialCurrencyAmount; }
    void SetSpecialCurrencyAmount(int value);
    int RegularCurrencyAmount() const { return _regularCurrencyAmount; }
    void SetRegularCurrencyAmount(int value);
    // Balances never go below 0 (a setter given less sets 0) and a credit
    // stops at the int range: a full purse stays full instead of wrapping.
    void AddSpecialCurrencyAmount(int credit);
    void AddRegularCurrencyAmount(int credit);

    bool CanAfford(int price, Enums::CurrencyType currencyType) const;
    // Takes the price when the balance covers it; grants nothing and does not save.
    void Buy(int price, Enums::CurrencyType currencyType);

    void SelectFaction(FactionData* factionData);
    void SelectFactionLevel(FactionLevelData* factionLevelData);
    void SelectArenaLevel(ArenaLevelData* arenaLevel);
    void SelectCreativeLevel();
    // Remembers the map's scroll and zoom, then loads the battle.
    void PlayFactionLevel(engine::Vec2 anchoredPosition, engine::Vec2 pivot,
                          engine::Vec3 localScale);
    void PlayArenaLevel();
    // Records the active scene in PreviousSceneIndex and replaces it at the
    // end of the frame.
    void LoadScene(int sceneIndex);

    void CheckUnlockFactionUnitsArena();

    bool IsVibrationEnabled() const;
    void ToggleVibration();
    void Vibrate();
    // Selects the locale with this code (for example "en" or "de"); an
    // unknown code is logged and changes nothing.
    void ChangeLanguage(const std::string& id);

    // What content records use to reach the star total, the save manager and
    // analytics without holding the manager; safe when there is none.
    static int TotalStars();
    static void RequestSave();
    static AnalyticsEvents* Analytics();

private:
    ContentCatalogue* _content = nullptr;
    int _specialCurrencyAmount = 0;
    int _regularCurrencyAmount = 0;
};
