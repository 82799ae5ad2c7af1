// The player's whole progress as one JSON document: built from GameManager and
// the content records, turned into text and back, and applied onto the live
// state. A document is checked whole while it is read, so applying it cannot
// stop half-way: every load ends in exactly one of OnDataPopulated or OnError.
// A manager singleton beside GameManager; the backend does the storing.
#pragma once

#include "core/cloud_save_services.h"
#include "core/save_requester.h"
#include "persistence/date_time.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SaveManager final : public engine::Component, public SaveRequester, public SaveLoadEvents {
public:
    struct LevelSaveData {
        LevelSaveData() = default;
        LevelSaveData(std::optional<std::string> levelName, int starsCollected)
            : LevelName(std::move(levelName)), StarsCollected(starsCollected) {}

        std::optional<std::string> LevelName;  // informative; never read back
        int StarsCollected = 0;
    };

    struct UnitSaveData {
        UnitSaveData() = default;
        UnitSaveData(std::optional<std::string> unitName, int currentStatus, int currentLevel)
            : UnitName(std::move(unitName)),
              CurrentStatus(currentStatus),
              CurrentLevel(currentLevel) {}

        std::optional<std::string> UnitName;  // informative; never read back
        int CurrentStatus = 0;                // a UnitData::UnitStatus value
        int CurrentLevel = 0;
    };

    // Integer-keyed maps keep the order members were added (ascending when
    // the game writes them), as the document shows them.
    template <typename T>
    using IndexMap = std::vector<std::pair<int, T>>;

    struct FactionSaveData {
        FactionSaveData() = default;
        explicit FactionSaveData(std::optional<std::string> factionName)
            : FactionName(std::move(factionName)) {}

        std::optional<std::string> FactionName;  // informative; never read back
        IndexMap<LevelSaveData> Levels;
        IndexMap<UnitSaveData> Units;
    };

    struct DailyDealSaveData {
        // Entry i: deal i was bought on the day of DatePurchased.
        std::optional<std::vector<bool>> PurchasedIndex = std::vector<bool>(3, false);
        DateTime DatePurchased;
    };

    struct FreeCoinsSaveData {
        int AdsWatched = 0;
        DateTime DateWatched;
    };

    struct DailyRewardSaveData {
        bool Claimed = false;
        DateTime DateClaimed;
    };

    // The document. The records behind pointers are shared, not copied:
    // GetSaveJson writes the very objects the shop and the daily reward
    // change in TempSaveData. A null pointer or an empty optional is written
    // as null.
    struct SaveData {
        float TotalPlaytime = 0.0f;
        int SpecialCurrencyAmount = 0;
        int RegularCurrencyAmount = 0;
        IndexMap<FactionSaveData> Factions;
        std::optional<std::vector<int>> PlaceableItemsAmount;
        std::optional<std::vector<int>> SpecialAttacksAmount;
        std::optional<std::vector<bool>> StarRewardsClaimed;
        std::shared_ptr<SaveManager::DailyDealSaveData> DailyDealSaveData =
            std::make_shared<SaveManager::DailyDealSaveData>();
        std::shared_ptr<SaveManager::FreeCoinsSaveData> FreeCoinsSaveData =
            std::make_shared<SaveManager::FreeCoinsSaveData>();
        std::shared_ptr<SaveManager::DailyRewardSaveData> DailyRewardSaveData =
            std::make_shared<SaveManager::DailyRewardSaveData>();
        std::shared_ptr<std::vector<std::string>> StoreTransactionIDs =
            std::make_shared<std::vector<std::string>>();
        int arenaLevelReached = 1;
    };

    static constexpr const char* SaveFileName = "SaveGameData";
    static SaveManager* Instance;

    // Play time loaded at start and the four records only this manager keeps
    // (daily deal, free coins, daily reward, store transactions).
    SaveData TempSaveData;
    engine::Event<> OnDataPopulated;
    engine::Event<> OnError;

    void Awake() override;
    void OnDestroy() override;

    // How the start-up scene hears the outcome of the load.
    engine::Event<>& DataPopulatedEvent() override { return OnDataPopulated; }
    engine::Event<>& LoadErrorEvent() override { return OnError; }

    // Asks the registered backend to store the current document; returns at once.
    void Save() override;
    // The document of the live state, play time including this run so far.
    std::string GetSaveJson() const;
    // Applies a stored text: empty or unreadable text raises OnError and
    // changes nothing.
    void Load(std::string_view json);

    // The document's text, or nothing on a serialisation error (logged).
    static std::optional<std::string> ConvertToJson(const SaveData& saveData);
    // The document read from text, or null when it is not a valid document
    // (the reason is logged) or is the JSON literal null.
    static std::unique_ptr<SaveData> ConvertToSaveData(std::string_view json);
    // Applies a document onto GameManager and the content, then raises
    // OnDataPopulated. Entries the content does not have are skipped with a
    // warning; without a GameManager nothing is applied and OnError is raised.
    void PopulateData(const SaveData& saveData);

    // The document of the live state with `playtimeSeconds` as its play time.
    std::unique_ptr<SaveData> BuildSaveData(float playtimeSeconds) const;
};
