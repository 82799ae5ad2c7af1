// The player's whole progress as one JSON document: built from GameManager and
// the content records, turned into text and back, and applied onto the live
// state. A document is checked whole while it is read, so applying it cannot
// stop half-way: every load ends in exactly one of OnDataPopulated or OnError.
// Nothing is saved before a load in this run has read the stored progress
// (or found none): a failed load keeps the stored bytes, copies them to
// quarantine, falls back to the newest good backup when the stored document
// is damaged, and otherwise leaves the player to retry or start fresh.
// A manager singleton beside GameManager; the backend does the storing.
#pragma once

#include "core/cloud_save_services.h"
#include "core/save_requester.h"
#include "persistence/date_time.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <cstdint>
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

    // What this run knows of the stored progress.
    enum class StoredProgress : std::int32_t {
        NotRead = 0,     // no load has finished: nothing is written
        Read = 1,        // read and applied, or nothing stored: saves write
        Unreadable = 2,  // a load failed: kept and quarantined, nothing is written
    };

    // Play time loaded at start and the four records only this manager keeps
    // (daily deal, free coins, daily reward, store transactions).
    SaveData TempSaveData;
    engine::Event<> OnDataPopulated;
    engine::Event<> OnError;
    // A save did not reach the store (read-only folder, full disk, I/O
    // error): raised at every failure; the live state keeps the progress
    // and the next save tries again with all of it.
    engine::Event<> OnSaveFailed;
    // The stored document was damaged and the newest good backup was loaded.
    engine::Event<> OnBackupLoaded;

    void Awake() override;
    void OnDestroy() override;

    // How the start-up scene hears the outcome of the load.
    engine::Event<>& DataPopulatedEvent() override { return OnDataPopulated; }
    engine::Event<>& LoadErrorEvent() override { return OnError; }
    bool StoredProgressUnreadable() const override {
        return _storedProgress == StoredProgress::Unreadable;
    }
    void StartFresh() override;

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

    // For backends. A load that could not read the stored progress: `damaged`
    // when bytes were read but are not a document (the newest good backup is
    // then tried), else an error reaching them (open or read failed).
    void LoadFailed(std::string_view reason, bool damaged);
    // A save reached the store: `json` becomes the newest backup.
    void DocumentStored(std::string_view json);
    // A save did not reach the store.
    void DocumentNotStored(std::string_view error);

    StoredProgress StoredProgressState() const { return _storedProgress; }
    // The quarantine copies this manager made in this run.
    const std::vector<std::string>& Quarantined() const { return _quarantined; }
    // The backup loaded in place of a damaged document; empty when none was.
    const std::string& LoadedBackup() const { return _loadedBackup; }
    int SaveFailures() const { return _saveFailures; }

private:
    // Copies the stored bytes to quarantine; false when they could not be kept.
    bool QuarantineStored();
    bool LoadNewestGoodBackup();

    StoredProgress _storedProgress = StoredProgress::NotRead;
    std::vector<std::string> _quarantined;
    std::string _loadedBackup;
    int _saveFailures = 0;
};
