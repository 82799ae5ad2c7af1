// Reading is strict about types and lenient about content: a value of the
// wrong JSON type anywhere rejects the whole document before anything is
// applied (the player keeps the progress already in the live state and the
// stored text is not overwritten by a half-applied one), while an index the
// current content does not have is skipped with a warning, so one stale
// entry never costs the rest of the progress.
#include "persistence/save_manager.h"

#include "core/game_manager.h"
#include "persistence/save_backend.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/backup_ring.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json_io.h"
#include "platform/storage/json_reader.h"
#include "platform/storage/json_text_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <type_traits>

// Backends reach the save manager through this pointer and test it for null, since it is set from
// Awake until OnDestroy.
SaveManager* SaveManager::Instance = nullptr;

namespace {

using Json = nlohmann::ordered_json;
using engine::json::JsonErrors;
using engine::json::JsonReader;

constexpr const char* kPrefix = "Save Manager: ";

// ---- writing ---------------------------------------------------------------

Json NullableString(const std::optional<std::string>& value) {
    // A missing name is written as null, not left out; ReadName gives no value for either form.
    return value ? Json(*value) : Json(nullptr);
}

template <typename T>
Json NullableArray(const std::optional<std::vector<T>>& values) {
    // No list and an empty list stay distinct: the first becomes null, the second [].
    if (!values) {
        return Json(nullptr);
    }
    Json out = Json::array();
    // The element is taken by value as T, which turns the proxy that std::vector<bool> yields into
    // a plain bool.
    for (const T value : *values) {
        out.push_back(static_cast<T>(value));
    }
    return out;
}

// Builds the document as a tree. It serves data that WriteText cannot write; ordered_json keeps
// the order of insertion, so member names and order here have to match WriteText, and a new field
// must be added to both.
Json ToJson(const SaveManager::SaveData& data) {
    Json root = Json::object();
    root["TotalPlaytime"] = data.TotalPlaytime;
    root["SpecialCurrencyAmount"] = data.SpecialCurrencyAmount;
    root["RegularCurrencyAmount"] = data.RegularCurrencyAmount;
    Json factions = Json::object();
    for (const auto& [index, faction] : data.Factions) {
        Json f = Json::object();
        f["FactionName"] = NullableString(faction.FactionName);
        Json levels = Json::object();
        for (const auto& [levelIndex, level] : faction.Levels) {
            Json l = Json::object();
            l["LevelName"] = NullableString(level.LevelName);
            l["StarsCollected"] = level.StarsCollected;
            // JSON names are strings, so the index is written in decimal. Assigning by name lets a
            // repeated index overwrite the earlier entry: with index 2 listed twice, the object
            // holds one "2" with the second record.
            levels[std::to_string(levelIndex)] = std::move(l);
        }
        f["Levels"] = std::move(levels);
        Json units = Json::object();
        for (const auto& [unitIndex, unit] : faction.Units) {
            Json u = Json::object();
            u["UnitName"] = NullableString(unit.UnitName);
            u["CurrentStatus"] = unit.CurrentStatus;
            u["CurrentLevel"] = unit.CurrentLevel;
            units[std::to_string(unitIndex)] = std::move(u);
        }
        f["Units"] = std::move(units);
        factions[std::to_string(index)] = std::move(f);
    }
    root["Factions"] = std::move(factions);
    root["PlaceableItemsAmount"] = NullableArray(data.PlaceableItemsAmount);
    root["SpecialAttacksAmount"] = NullableArray(data.SpecialAttacksAmount);
    root["StarRewardsClaimed"] = NullableArray(data.StarRewardsClaimed);
    if (const auto& deal = data.DailyDealSaveData) {
        Json d = Json::object();
        d["PurchasedIndex"] = NullableArray(deal->PurchasedIndex);
        d["DatePurchased"] = deal->DatePurchased.ToIso8601();
        root["DailyDealSaveData"] = std::move(d);
    } else {
        // The reader keeps null apart from a missing member: null gives a null record, a missing
        // member a new default one.
        root["DailyDealSaveData"] = nullptr;
    }
    if (const auto& coins = data.FreeCoinsSaveData) {
        Json c = Json::object();
        c["AdsWatched"] = coins->AdsWatched;
        c["DateWatched"] = coins->DateWatched.ToIso8601();
        root["FreeCoinsSaveData"] = std::move(c);
    } else {
        root["FreeCoinsSaveData"] = nullptr;
    }
    if (const auto& reward = data.DailyRewardSaveData) {
        Json r = Json::object();
        r["Claimed"] = reward->Claimed;
        r["DateClaimed"] = reward->DateClaimed.ToIso8601();
        root["DailyRewardSaveData"] = std::move(r);
    } else {
        root["DailyRewardSaveData"] = nullptr;
    }
    if (const auto& ids = data.StoreTransactionIDs) {
        root["StoreTransactionIDs"] = Json(*ids);
    } else {
        root["StoreTransactionIDs"] = nullptr;
    }
    root["arenaLevelReached"] = data.arenaLevelReached;
    return root;
}

// The same document as ToJson, written straight to text. A map holding an
// index twice would become an object naming a member twice, which the
// reader refuses; ToJson keeps one, so such data goes through it.
template <typename T>
bool HasRepeatedIndex(const SaveManager::IndexMap<T>& map) {
    // Compares each entry with those before it, so four entries take at most 6 comparisons, and
    // stops at the first match.
    for (std::size_t i = 0; i < map.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (map[i].first == map[j].first) {
                return true;
            }
        }
    }
    return false;
}

bool WritesStraight(const SaveManager::SaveData& data) {
    if (HasRepeatedIndex(data.Factions)) {
        return false;
    }
    // Levels and units are separate objects in the document, so the same index in both is no
    // repeat.
    for (const auto& [index, faction] : data.Factions) {
        if (HasRepeatedIndex(faction.Levels) || HasRepeatedIndex(faction.Units)) {
            return false;
        }
    }
    return true;
}

void WriteNullableString(engine::json::JsonTextWriter& out, const std::optional<std::string>& v) {
    if (v) {
        out.String(*v);
    } else {
        out.Null();
    }
}

template <typename T>
void WriteNullableArray(engine::json::JsonTextWriter& out, const std::optional<std::vector<T>>& v) {
    if (!v) {
        out.Null();
        return;
    }
    out.BeginArray();
    for (const T& element : *v) {
        // Booleans and integers need different writer calls. The choice is made at compile time,
        // so a list of flags becomes true/false and not 1/0, which the reader's AsBool path
        // expects.
        if constexpr (std::is_same_v<T, bool>) {
            out.Bool(element);
        } else {
            out.Int(element);
        }
    }
    out.EndArray();
}

void WriteIndexKey(engine::json::JsonTextWriter& out, int index) {
    // Large enough for a 32-bit int: the longest text, "-2147483648", has 11 characters. That is
    // why ec is not examined.
    char text[16];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, index);
    // std::to_chars writes no terminating zero, so the length has to come from the end pointer.
    out.Key(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// Writes the document member by member without building a tree. Each Key must be followed by
// exactly one value, and each Begin needs its End. Repeated indexes must have been ruled out by
// WritesStraight, because a second Key with the same name would simply be written again.
void WriteText(engine::json::JsonTextWriter& out, const SaveManager::SaveData& data) {
    out.BeginObject();
    out.Key("TotalPlaytime");
    out.Float(data.TotalPlaytime);
    out.Key("SpecialCurrencyAmount");
    out.Int(data.SpecialCurrencyAmount);
    out.Key("RegularCurrencyAmount");
    out.Int(data.RegularCurrencyAmount);
    out.Key("Factions");
    out.BeginObject();
    for (const auto& [index, faction] : data.Factions) {
        WriteIndexKey(out, index);
        out.BeginObject();
        out.Key("FactionName");
        WriteNullableString(out, faction.FactionName);
        out.Key("Levels");
        out.BeginObject();
        for (const auto& [levelIndex, level] : faction.Levels) {
            WriteIndexKey(out, levelIndex);
            out.BeginObject();
            out.Key("LevelName");
            WriteNullableString(out, level.LevelName);
            out.Key("StarsCollected");
            out.Int(level.StarsCollected);
            out.EndObject();
        }
        out.EndObject();
        out.Key("Units");
        out.BeginObject();
        for (const auto& [unitIndex, unit] : faction.Units) {
            WriteIndexKey(out, unitIndex);
            out.BeginObject();
            out.Key("UnitName");
            WriteNullableString(out, unit.UnitName);
            out.Key("CurrentStatus");
            out.Int(unit.CurrentStatus);
            out.Key("CurrentLevel");
            out.Int(unit.CurrentLevel);
            out.EndObject();
        }
        out.EndObject();
        out.EndObject();
    }
    out.EndObject();
    out.Key("PlaceableItemsAmount");
    WriteNullableArray(out, data.PlaceableItemsAmount);
    out.Key("SpecialAttacksAmount");
    WriteNullableArray(out, data.SpecialAttacksAmount);
    out.Key("StarRewardsClaimed");
    WriteNullableArray(out, data.StarRewardsClaimed);
    out.Key("DailyDealSaveData");
    if (const auto& deal = data.DailyDealSaveData) {
        out.BeginObject();
        out.Key("PurchasedIndex");
        WriteNullableArray(out, deal->PurchasedIndex);
        out.Key("DatePurchased");
        // Dates travel as ISO 8601 text that ReadDate parses back; the trailing "Z" is what
        // preserves whether the value was universal time.
        out.String(deal->DatePurchased.ToIso8601());
        out.EndObject();
    } else {
        out.Null();
    }
    out.Key("FreeCoinsSaveData");
    if (const auto& coins = data.FreeCoinsSaveData) {
        out.BeginObject();
        out.Key("AdsWatched");
        out.Int(coins->AdsWatched);
        out.Key("DateWatched");
        out.String(coins->DateWatched.ToIso8601());
        out.EndObject();
    } else {
        out.Null();
    }
    out.Key("DailyRewardSaveData");
    if (const auto& reward = data.DailyRewardSaveData) {
        out.BeginObject();
        out.Key("Claimed");
        out.Bool(reward->Claimed);
        out.Key("DateClaimed");
        out.String(reward->DateClaimed.ToIso8601());
        out.EndObject();
    } else {
        out.Null();
    }
    out.Key("StoreTransactionIDs");
    if (const auto& ids = data.StoreTransactionIDs) {
        out.BeginArray();
        for (const std::string& id : *ids) {
            out.String(id);
        }
        out.EndArray();
    } else {
        out.Null();
    }
    out.Key("arenaLevelReached");
    out.Int(data.arenaLevelReached);
    out.EndObject();
}

// ---- reading ---------------------------------------------------------------

// The longest play time a document may hold: a hundred years, in seconds, as
// the float the document stores (so the writer's clamp reads back in range).
constexpr double kMostPlaytimeSeconds =
    static_cast<double>(static_cast<float>(100.0 * 365.25 * 24.0 * 3600.0));
// A level with 4 stars makes the reader reject the whole document.
constexpr int kMostStarsALevel = 3;

bool IsNull(const JsonReader& reader) {
    // Valid is tested first because Value() is dereferenced right after it.
    return reader.Valid() && reader.Value()->is_null();
}

// An integer that must lie within [low, high]; outside it the document is
// rejected as for a wrong type, since the game never writes such a value.
int InRange(const JsonReader& value, int read, int low,
            int high = std::numeric_limits<int>::max()) {
    // The range is checked just for values that really are integers. For another type, read does
    // not come from the document, and a range message about it would mislead.
    if (value.Valid() && value.Value()->is_number_integer() && (read < low || read > high)) {
        value.Fail("expected a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", found " + std::to_string(read));
    }
    // The value is returned even when out of range. The recorded failure is what counts:
    // ConvertToSaveData discards the whole result once there is an error.
    return read;
}

// An optional integer member within [low, high].
int Count(const JsonReader& object, std::string_view key, int fallback, int low = 0,
          int high = std::numeric_limits<int>::max()) {
    // The fallback applies to a missing member and is not range-checked. A null member does not
    // count as missing here, unlike in Present.
    if (!object.Has(key)) {
        return fallback;
    }
    const JsonReader member = object.Member(key);
    return InRange(member, member.AsInt(fallback), low, high);
}

// A member that may be missing or null (both give nothing) and otherwise
// must be of its kind.
std::optional<JsonReader> Present(const JsonReader& object, std::string_view key) {
    if (!object.Has(key)) {
        return std::nullopt;
    }
    JsonReader member = object.Member(key);
    if (IsNull(member)) {
        return std::nullopt;
    }
    return member;
}

std::optional<std::string> ReadName(const JsonReader& object, std::string_view key) {
    auto member = Present(object, key);
    if (!member) {
        return std::nullopt;
    }
    return member->AsString();
}

template <typename T>
std::optional<std::vector<T>> ReadArray(const JsonReader& object, std::string_view key) {
    auto member = Present(object, key);
    if (!member) {
        return std::nullopt;
    }
    std::vector<T> values;
    member->ForEachElement([&](const JsonReader& element) {
        // Numbers in a list must not be negative: [3, -1] is rejected for its second element.
        // Flags have no range to check.
        if constexpr (std::is_same_v<T, bool>) {
            values.push_back(element.AsBool());
        } else {
            values.push_back(InRange(element, element.AsInt(), 0));
        }
    });
    return values;
}

DateTime ReadDate(const JsonReader& object, std::string_view key) {
    if (!object.Has(key)) {
        // A missing date gives the default DateTime, the first day of year 1 without a zone.
        return {};
    }
    const JsonReader member = object.Member(key);
    const std::string text = member.AsString();
    // A value that is not a string is left to AsString, so the date message is recorded just for
    // text that fails to parse.
    if (member.Valid() && member.Value()->is_string()) {
        if (auto parsed = DateTime::ParseIso8601(text)) {
            return *parsed;
        }
        // An unparsable date rejects the document instead of falling back to the default, for
        // example "2024-02-30T00:00:00" or a date without a time.
        member.Fail("expected an ISO 8601 date-time, found \"" + text + "\"");
    }
    return {};
}

// Members of an integer-keyed map, in document order. Names must be decimal
// integers; two names for one index make the document ambiguous.
template <typename T, typename ReadValue>
SaveManager::IndexMap<T> ReadIndexMap(const JsonReader& object, std::string_view key,
                                      ReadValue readValue) {
    SaveManager::IndexMap<T> out;
    auto member = Present(object, key);
    if (!member) {
        // A missing or null map reads as empty, which is no error.
        return out;
    }
    member->ForEachMember([&](const std::string& name, const JsonReader& value) {
        int index = 0;
        const char* begin = name.data();
        const char* end = name.data() + name.size();
        const auto [ptr, ec] = std::from_chars(begin, end, index);
        // ptr must reach the end, so "3x" is refused although its first character parses; a number
        // too large for int fails through ec. "-1" does pass and is skipped later by PopulateData,
        // because no content has that index.
        if (name.empty() || ec != std::errc() || ptr != end) {
            value.Fail("expected a decimal index as member name, found \"" + name + "\"");
            // Leaves the lambda for this member; the remaining members are still read.
            return;
        }
        // Compares numbers and not names, so "3" and "03" collide although the JSON parser sees
        // two different members.
        for (const auto& existing : out) {
            if (existing.first == index) {
                value.Fail("index " + std::to_string(index) + " appears twice");
                return;
            }
        }
        const JsonReader record = value.ExpectObject();
        // A record that is no object is left out here, and ExpectObject's failure rejects the
        // document in the end.
        if (record.Valid()) {
            out.emplace_back(index, readValue(record));
        }
    });
    return out;
}

SaveManager::FactionSaveData ReadFaction(const JsonReader& r) {
    SaveManager::FactionSaveData faction(ReadName(r, "FactionName"));
    faction.Levels = ReadIndexMap<SaveManager::LevelSaveData>(r, "Levels", [](const JsonReader& l) {
        return SaveManager::LevelSaveData(ReadName(l, "LevelName"),
                                          Count(l, "StarsCollected", 0, 0, kMostStarsALevel));
    });
    faction.Units = ReadIndexMap<SaveManager::UnitSaveData>(r, "Units", [](const JsonReader& u) {
        // The status is read without a range on purpose of leniency: PopulateData checks it with
        // ValidStatus and skips that one unit, whereas a range here would cost the whole document.
        // CurrentLevel must be zero or more.
        return SaveManager::UnitSaveData(ReadName(u, "UnitName"), u.Int("CurrentStatus", 0),
                                         Count(u, "CurrentLevel", 0));
    });
    return faction;
}

// A record member: missing gives a new record, null gives null.
template <typename T, typename ReadValue>
std::shared_ptr<T> ReadRecord(const JsonReader& root, std::string_view key, ReadValue readValue) {
    if (!root.Has(key)) {
        // Missing and null differ: a document without the member gets a record with its default
        // values, and an explicit null stays null until PopulateData replaces it.
        return std::make_shared<T>();
    }
    const JsonReader member = root.Member(key);
    if (IsNull(member)) {
        return nullptr;
    }
    const JsonReader object = member.ExpectObject();
    auto record = std::make_shared<T>();
    // For a value that is no object the record keeps its defaults; the failure already recorded
    // makes the caller drop it.
    if (object.Valid()) {
        readValue(object, *record);
    }
    return record;
}

// Reads the members in turn without stopping at a failure, so the result can be partly filled with
// fallbacks. It may be used only when the JsonErrors behind root is empty, which ConvertToSaveData
// checks.
SaveManager::SaveData ReadDocument(const JsonReader& root) {
    SaveManager::SaveData data;
    data.TotalPlaytime = root.Float("TotalPlaytime", 0.0f);
    if (root.Has("TotalPlaytime") &&
        (data.TotalPlaytime < 0.0f || data.TotalPlaytime > kMostPlaytimeSeconds)) {
        // Without this check an edited play time could win the comparison of copies in
        // IcloudManager::Load; values below zero or above the limit reject the document.
        root.Fail("TotalPlaytime", "expected seconds from 0 to a hundred years");
    }
    data.SpecialCurrencyAmount = Count(root, "SpecialCurrencyAmount", 0);
    data.RegularCurrencyAmount = Count(root, "RegularCurrencyAmount", 0);
    data.Factions = ReadIndexMap<SaveManager::FactionSaveData>(root, "Factions", ReadFaction);
    data.PlaceableItemsAmount = ReadArray<int>(root, "PlaceableItemsAmount");
    data.SpecialAttacksAmount = ReadArray<int>(root, "SpecialAttacksAmount");
    data.StarRewardsClaimed = ReadArray<bool>(root, "StarRewardsClaimed");
    data.DailyDealSaveData = ReadRecord<SaveManager::DailyDealSaveData>(
        root, "DailyDealSaveData", [](const JsonReader& r, SaveManager::DailyDealSaveData& d) {
            // ReadArray gives no value for a missing member, which would wipe the list a new
            // DailyDealSaveData starts with. The test leaves that list alone when the member is
            // missing, while an explicit null still clears it.
            if (r.Has("PurchasedIndex")) {
                d.PurchasedIndex = ReadArray<bool>(r, "PurchasedIndex");
            }
            d.DatePurchased = ReadDate(r, "DatePurchased");
        });
    data.FreeCoinsSaveData = ReadRecord<SaveManager::FreeCoinsSaveData>(
        root, "FreeCoinsSaveData", [](const JsonReader& r, SaveManager::FreeCoinsSaveData& c) {
            c.AdsWatched = Count(r, "AdsWatched", 0);
            c.DateWatched = ReadDate(r, "DateWatched");
        });
    data.DailyRewardSaveData = ReadRecord<SaveManager::DailyRewardSaveData>(
        root, "DailyRewardSaveData", [](const JsonReader& r, SaveManager::DailyRewardSaveData& d) {
            d.Claimed = r.Bool("Claimed", false);
            d.DateClaimed = ReadDate(r, "DateClaimed");
        });
    if (root.Has("StoreTransactionIDs")) {
        const JsonReader ids = root.Member("StoreTransactionIDs");
        if (IsNull(ids)) {
            // A null is kept as a null list. In the other branch the ids are appended to the list
            // SaveData was created with, which therefore must exist at this point; a missing
            // member leaves that list as it is.
            data.StoreTransactionIDs = nullptr;
        } else {
            ids.ForEachElement(
                [&](const JsonReader& id) { data.StoreTransactionIDs->push_back(id.AsString()); });
        }
    }
    // A document without the member starts at arena level 1, while a stored 0 is accepted as it
    // is.
    data.arenaLevelReached = Count(root, "arenaLevelReached", 1);
    return data;
}

bool ValidStatus(int status) {
    // Relies on Locked and Owned being the lowest and highest enumerators. A status added beyond
    // Owned would be refused here and its units skipped on loading.
    return status >= static_cast<int>(UnitData::UnitStatus::Locked) &&
           status <= static_cast<int>(UnitData::UnitStatus::Owned);
}

template <typename T>
std::vector<T> CopyOrNone(const std::optional<std::vector<T>>& values) {
    // A list that is absent becomes empty, so the loops in PopulateData do nothing and the live
    // amounts stay.
    return values ? *values : std::vector<T>{};
}

}  // namespace

void RecordingSaveBackend::RequestSave(SaveManager& saveManager) {
    // Takes the text at once, so later changes to the live state do not alter what was recorded.
    _documents.push_back(saveManager.GetSaveJson());
}

void SaveManager::Awake() {
    // A second save manager destroys its entity before touching the services, so the first one
    // keeps its loaded state and registrations.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
    GetWorld().SetService<SaveRequester>(this);
    GetWorld().SetService<SaveLoadEvents>(this);
}

void SaveManager::OnDestroy() {
    // Runs for a discarded duplicate too, which must not unregister the first manager.
    if (Instance != this) {
        return;
    }
    Instance = nullptr;
    if (GetWorld().GetService<SaveRequester>() == this) {
        GetWorld().SetService<SaveRequester>(nullptr);
    }
    if (GetWorld().GetService<SaveLoadEvents>() == this) {
        GetWorld().SetService<SaveLoadEvents>(nullptr);
    }
}

void SaveManager::Save() {
    ISaveBackend* backend = GetWorld().GetService<ISaveBackend>();
    if (backend == nullptr) {
        engine::Log().error("{}no save backend; progress not stored", kPrefix);
        return;
    }
    // Saving stays closed until the state is Read. That is set by a document applied in
    // PopulateData, by an empty store in Load, or by StartFresh.
    if (_storedProgress != StoredProgress::Read) {
        // Writing now could replace progress this run has not seen.
        engine::Log().warn(
            "{}the stored progress has not been read in this run; not saving "
            "over it",
            kPrefix);
        return;
    }
    // The backend may write later, so returning from here does not mean the progress is stored;
    // the result comes back through DocumentStored or DocumentNotStored.
    backend->RequestSave(*this);
}

void SaveManager::StartFresh() {
    // The copies must be made before anything else: setting the state to Read opens the way for
    // Save, which then replaces the stored document. If they fail, the state is untouched and a
    // store that could not be read remains protected.
    if (!QuarantineStored()) {
        engine::Log().error("{}the stored progress could not be kept aside; not starting fresh",
                            kPrefix);
        DocumentNotStored("the stored progress could not be kept aside");
        return;
    }
    engine::Log().info("{}starting fresh; the old progress is kept in quarantine", kPrefix);
    _storedProgress = StoredProgress::Read;
    // The live state is not reset here; what gets written is the game's state at the time the
    // backend asks for it.
    Save();
}

bool SaveManager::QuarantineStored() {
    ISaveBackend* backend = GetWorld().GetService<ISaveBackend>();
    if (backend == nullptr) {
        // With no backend there is nothing stored that could be lost, so this counts as success.
        return true;
    }
    std::vector<std::string> names;
    std::string error;
    const bool kept = backend->QuarantineStored(names, error);
    // Names are handled before the result is looked at, because a backend can copy one file and
    // fail on another; the copy that exists is still recorded.
    for (std::string& name : names) {
        // LoadFailed and StartFresh can both come through here for the same stored bytes, so a
        // name already known is neither logged nor listed again.
        if (std::find(_quarantined.begin(), _quarantined.end(), name) == _quarantined.end()) {
            engine::Log().warn("{}the stored progress is kept in '{}'", kPrefix, name);
            _quarantined.push_back(std::move(name));
        }
    }
    if (!kept) {
        engine::Log().error("{}cannot keep the stored progress aside: {}", kPrefix, error);
    }
    return kept;
}

bool SaveManager::LoadNewestGoodBackup() {
    const ISaveBackend* backend = GetWorld().GetService<ISaveBackend>();
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    // Backups need a backend that names them and a folder to hold them; an empty name means the
    // backend keeps none.
    if (backend == nullptr || folder == nullptr || backend->BackupName().empty()) {
        return false;
    }
    const engine::BackupRing backups(*folder, backend->BackupName());
    for (const engine::BackupRing::Copy& copy : backups.NewestFirst()) {
        std::unique_ptr<SaveData> document = ConvertToSaveData(copy.text);
        if (document == nullptr) {
            engine::Log().warn("{}the backup '{}' does not read either", kPrefix, copy.name);
            // A backup that does not convert is passed over for the next older one, so one bad
            // copy does not end the search.
            continue;
        }
        engine::Log().warn("{}the stored progress was damaged; loaded the backup '{}'", kPrefix,
                           copy.name);
        // The name is set before the event, so a listener can already see which copy is used. The
        // event itself comes before PopulateData, when the live state is still the old one.
        _loadedBackup = copy.name;
        OnBackupLoaded.Raise();
        PopulateData(*document);
        return true;
    }
    return false;
}

void SaveManager::LoadFailed(std::string_view reason, bool damaged) {
    engine::Log().error(
        "{}the stored progress could not be read ({}); it is kept and nothing "
        "is saved over it",
        kPrefix, reason);
    // Must come before the backup is loaded: applying a backup marks the progress as read, and the
    // next save then replaces the damaged original.
    QuarantineStored();
    // Backups are tried just for damaged data. When the store could not be reached, for instance
    // with nobody signed in, it may hold newer progress than the backup, so the older copy must
    // not take its place.
    if (damaged && LoadNewestGoodBackup()) {
        return;
    }
    // From here Save refuses to write until a later load succeeds or the player's progress is
    // started fresh.
    _storedProgress = StoredProgress::Unreadable;
    OnError.Raise();
}

// Called by a backend after its own write succeeded, with the text it stored, so the backups are
// documents that reached the store.
void SaveManager::DocumentStored(std::string_view json) {
    const ISaveBackend* backend = GetWorld().GetService<ISaveBackend>();
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    if (backend == nullptr || folder == nullptr || backend->BackupName().empty()) {
        return;
    }
    const engine::IoResult kept = engine::BackupRing(*folder, backend->BackupName()).Push(json);
    if (!kept.ok) {
        // A failed backup goes through the same report as a failed save, although the main copy is
        // already stored by then.
        DocumentNotStored("the backup was not written: " + kept.error);
    }
}

void SaveManager::DocumentNotStored(std::string_view error) {
    // Counts and announces the failure, with no retry of its own: the next call of Save builds the
    // document anew from the live state.
    ++_saveFailures;
    engine::Log().error(
        "{}the progress was not stored ({}); it is kept in memory and the next "
        "save tries again",
        kPrefix, error);
    OnSaveFailed.Raise();
}

// Collects the live state into a new document. The daily records and the transaction list are
// shared pointers, so the document points to the same objects as TempSaveData; convert it before
// those objects change.
std::unique_ptr<SaveManager::SaveData> SaveManager::BuildSaveData(float playtimeSeconds) const {
    auto data = std::make_unique<SaveData>();
    data->TotalPlaytime = playtimeSeconds;
    data->DailyDealSaveData = TempSaveData.DailyDealSaveData;
    data->FreeCoinsSaveData = TempSaveData.FreeCoinsSaveData;
    data->DailyRewardSaveData = TempSaveData.DailyRewardSaveData;
    data->StoreTransactionIDs = TempSaveData.StoreTransactionIDs;
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        // Without a game state the result has the play time and the shared records, and the
        // defaults of SaveData for the rest.
        return data;
    }
    data->SpecialCurrencyAmount = game->SpecialCurrencyAmount();
    data->RegularCurrencyAmount = game->RegularCurrencyAmount();
    for (std::size_t f = 0; f < game->Factions.size(); ++f) {
        const FactionData* faction = game->Factions[f];
        // Locked factions are left out, but the others keep their position as index: with factions
        // 0 and 2 unlocked, the keys are "0" and "2". PopulateData finds records by this index and
        // ignores the stored names, so reordering factions, levels or units in the content changes
        // what old documents mean.
        if (!faction->Unlocked()) {
            continue;
        }
        FactionSaveData record(faction->Name());
        // A record listed twice is saved once, under its first index.
        const auto& levels = faction->Levels();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The search covers the entries before i, and reaching position i means none of them
            // matched. With levels {A, B, A}, the last A is found at 0 and skipped, so A is saved
            // under index 0 alone.
            if (levels[i]->Unlocked &&
                std::find(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(i),
                          levels[i]) == levels.begin() + static_cast<std::ptrdiff_t>(i)) {
                record.Levels.emplace_back(
                    static_cast<int>(i),
                    LevelSaveData(levels[i]->Name(), levels[i]->StarsCollected));
            }
        }
        const auto& units = faction->Units();
        for (std::size_t i = 0; i < units.size(); ++i) {
            const UnitData* unit = units[i];
            // Same rule as for levels: the first listing of a unit counts, and locked units are
            // left out, so their absence from the document stands for locked.
            if (unit->Status != UnitData::UnitStatus::Locked &&
                std::find(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(i), unit) ==
                    units.begin() + static_cast<std::ptrdiff_t>(i)) {
                record.Units.emplace_back(
                    static_cast<int>(i),
                    UnitSaveData(unit->Name(), static_cast<int>(unit->Status), unit->Level));
            }
        }
        data->Factions.emplace_back(static_cast<int>(f), std::move(record));
    }
    // Creates the list even if the content has no items, so it is written as [] and not as null.
    data->PlaceableItemsAmount.emplace();
    for (const PlaceableItemData* item : game->PlaceableItems) {
        // The position in the list is what identifies the item on loading. New items must
        // therefore be added at the end of the content, or older documents give amounts to the
        // wrong ones.
        data->PlaceableItemsAmount->push_back(item->QuantityOwned);
    }
    data->SpecialAttacksAmount.emplace();
    for (const SpecialAttackData* attack : game->SpecialAttacks) {
        data->SpecialAttacksAmount->push_back(attack->QuantityOwned);
    }
    data->StarRewardsClaimed.emplace();
    for (const auto& reward : game->StarRewards) {
        data->StarRewardsClaimed->push_back(reward.IsRewardClaimed);
    }
    if (game->Arena != nullptr) {
        // Without an arena the document keeps the default level of SaveData.
        data->arenaLevelReached = game->Arena->LevelReached;
    }
    return data;
}

std::string SaveManager::GetSaveJson() const {
    // Held at the reader's limit, so a very long-lived save still reads back.
    const double playtime = std::clamp(static_cast<double>(TempSaveData.TotalPlaytime) +
                                           GetWorld().GetTime().RealtimeSinceStartup(),
                                       0.0, kMostPlaytimeSeconds);
    // Logged, but the document is still built, with the play time and the shared records in it.
    if (GameManager::Instance == nullptr) {
        engine::Log().error("{}no game state to save", kPrefix);
    }
    // The sum is not written back to TempSaveData, so repeated saves do not add up: with 3600 s
    // loaded, a save after 120 s holds 3720 and one after 300 s holds 3900. The cast cannot pass
    // the limit, because a hundred years, 3155760000 s, rounds to the float 3155760128 and the
    // limit is that rounded value. A failed conversion gives an empty text, which both cloud
    // backends refuse to store.
    return ConvertToJson(*BuildSaveData(static_cast<float>(playtime))).value_or("");
}

void SaveManager::Load(std::string_view json) {
    if (json.empty()) {
        // Nothing stored: a first start. There is nothing to lose, so saves
        // may write from now on.
        engine::Log().error("{}Load json is empty or null", kPrefix);
        // Set before OnError is raised, so a listener that answers the first start with a save is
        // not turned away.
        _storedProgress = StoredProgress::Read;
        OnError.Raise();
        return;
    }
    const std::unique_ptr<SaveData> data = ConvertToSaveData(json);
    if (data == nullptr) {
        engine::Log().error("{}SaveDataObject is null", kPrefix);
        // Passing true marks the text as damaged, so the stored bytes are set aside and the newest
        // readable backup is tried.
        LoadFailed("not a save document", true);
        return;
    }
    PopulateData(*data);
}

std::optional<std::string> SaveManager::ConvertToJson(const SaveData& saveData) {
    // The direct writer is the usual way. Repeated indexes, or a writer that reports a problem,
    // lead to the tree below; the partly written text is then dropped.
    if (WritesStraight(saveData)) {
        engine::json::JsonTextWriter out;
        WriteText(out, saveData);
        if (out.Ok()) {
            return out.Take();
        }
    }
    // Through the tree, which names the value it cannot write.
    engine::json::DumpResult result = engine::json::Dump(ToJson(saveData));
    // No value tells the caller that nothing may be stored, and the message says why.
    if (!result.ok) {
        engine::Log().error("{}{}", kPrefix, result.error);
        return std::nullopt;
    }
    // Moved explicitly because text is a member of result and would otherwise be copied.
    return std::move(result.text);
}

// Turns text into a document, or null if it cannot be used. It does not touch the live state,
// which lets IcloudManager compare two copies and LoadNewestGoodBackup try several before one is
// applied.
std::unique_ptr<SaveManager::SaveData> SaveManager::ConvertToSaveData(std::string_view json) {
    engine::json::ParseResult parsed = engine::json::Parse(json);
    if (!parsed.ok) {
        engine::Log().error("{}{}", kPrefix, parsed.error);
        return nullptr;
    }
    // The text "null" is valid JSON but no document, so it is refused without a message from the
    // parser.
    if (parsed.value.is_null()) {
        return nullptr;
    }
    JsonErrors errors;
    const JsonReader root = JsonReader(parsed.value, errors).ExpectObject();
    auto data = std::make_unique<SaveData>(ReadDocument(root));
    // One failure anywhere is enough to drop the document, even if the rest was read. The log gets
    // the first message; later ones may just follow from it.
    if (!errors.Empty()) {
        engine::Log().error("{}{}", kPrefix, errors.Messages().front());
        return nullptr;
    }
    return data;
}

// Applies a document that has been read completely to the live game. Entries the document does not
// mention keep their live values, as nothing is reset beforehand, and stale indexes are skipped
// one by one.
void SaveManager::PopulateData(const SaveData& saveData) {
    GameManager* game = GameManager::Instance;
    // Nothing has been applied at this point and the state is not set to Read, so a store that was
    // still unread stays protected from saves.
    if (game == nullptr) {
        engine::Log().error("{}no game state to apply the document to", kPrefix);
        OnError.Raise();
        return;
    }
    // Becomes the base to which GetSaveJson adds the time since startup.
    TempSaveData.TotalPlaytime = saveData.TotalPlaytime;
    game->SetSpecialCurrencyAmount(saveData.SpecialCurrencyAmount);
    game->SetRegularCurrencyAmount(saveData.RegularCurrencyAmount);

    for (const auto& [factionIndex, record] : saveData.Factions) {
        // The sign is tested first, because -1 cast to size_t would become a huge number; after
        // both tests the index is within the list.
        if (factionIndex < 0 || static_cast<std::size_t>(factionIndex) >= game->Factions.size()) {
            engine::Log().warn("{}faction {} is not in the content; skipped", kPrefix,
                               factionIndex);
            continue;
        }
        FactionData* faction = game->Factions[static_cast<std::size_t>(factionIndex)];
        // Summed wide: a stale or edited document can hold stars enough to
        // pass the int range, and such a sum must fail the check below.
        std::int64_t sum = 0;
        for (const auto& [levelIndex, level] : record.Levels) {
            if (levelIndex < 0 ||
                static_cast<std::size_t>(levelIndex) >= faction->Levels().size()) {
                engine::Log().warn("{}level {} of faction {} is not in the content; skipped",
                                   kPrefix, levelIndex, factionIndex);
                continue;
            }
            faction->Levels()[static_cast<std::size_t>(levelIndex)]->Populate(level.StarsCollected);
            // Levels skipped above add nothing, so the sum covers just those the content still
            // has.
            sum += level.StarsCollected;
        }
        for (const auto& [unitIndex, unit] : record.Units) {
            if (unitIndex < 0 || static_cast<std::size_t>(unitIndex) >= faction->Units().size()) {
                engine::Log().warn("{}unit {} of faction {} is not in the content; skipped",
                                   kPrefix, unitIndex, factionIndex);
                continue;
            }
            // Checked before the cast below, so no value outside the enumeration reaches the unit.
            // The other units of the faction are still applied.
            if (!ValidStatus(unit.CurrentStatus)) {
                engine::Log().warn("{}unit {} of faction {} has no status {}; skipped", kPrefix,
                                   unitIndex, factionIndex, unit.CurrentStatus);
                continue;
            }
            faction->Units()[static_cast<std::size_t>(unitIndex)]->Populate(
                unit.CurrentLevel, static_cast<UnitData::UnitStatus>(unit.CurrentStatus));
        }
        // Applying a second document must not count this faction's stars twice.
        const int most = 3 * static_cast<int>(faction->Levels().size());
        // With 10 levels the sum may be 0 to 30. Outside that range the faction's own total is
        // left as it was, though its levels have already been filled.
        if (sum >= 0 && sum <= most) {
            // The faction's present stars come off the game total before Populate receives the new
            // sum; afterwards the old figure might be gone. With a total of 50 and 12 stars in
            // this faction, 38 remain before the new ones are applied.
            game->TotalStarsCollectedAmount -= faction->StarsCollected;
            faction->Populate(static_cast<int>(sum));
        }
    }

    const auto items = CopyOrNone(saveData.PlaceableItemsAmount);
    // Stops at the shorter list: with 5 saved amounts and 7 items in the content, items 5 and 6
    // keep their live quantity; surplus saved amounts are ignored.
    for (std::size_t i = 0; i < items.size() && i < game->PlaceableItems.size(); ++i) {
        game->PlaceableItems[i]->QuantityOwned = items[i];
    }
    const auto attacks = CopyOrNone(saveData.SpecialAttacksAmount);
    for (std::size_t i = 0; i < attacks.size() && i < game->SpecialAttacks.size(); ++i) {
        game->SpecialAttacks[i]->QuantityOwned = attacks[i];
    }
    const auto claimed = CopyOrNone(saveData.StarRewardsClaimed);
    for (std::size_t i = 0; i < claimed.size() && i < game->StarRewards.size(); ++i) {
        game->StarRewards[i].IsRewardClaimed = claimed[i];
    }

    // The shop and the daily reward read these records without checks, so a
    // null record becomes a new one and the deal flags always cover slots 0-2.
    TempSaveData.DailyDealSaveData = saveData.DailyDealSaveData
                                         ? saveData.DailyDealSaveData
                                         : std::make_shared<DailyDealSaveData>();
    // A reference into the record, which is shared with saveData when that has one, so the padding
    // below changes the list in place.
    auto& flags = TempSaveData.DailyDealSaveData->PurchasedIndex;
    if (!flags) {
        flags.emplace();
    }
    // Fills up missing flags as not purchased: {true} becomes {true, false, false}. A longer list
    // is kept whole.
    if (flags->size() < 3) {
        flags->resize(3, false);
    }
    TempSaveData.FreeCoinsSaveData = saveData.FreeCoinsSaveData
                                         ? saveData.FreeCoinsSaveData
                                         : std::make_shared<FreeCoinsSaveData>();
    TempSaveData.DailyRewardSaveData = saveData.DailyRewardSaveData
                                           ? saveData.DailyRewardSaveData
                                           : std::make_shared<DailyRewardSaveData>();
    // A null list is replaced by an empty one, so later code can add ids without a test; an
    // existing list is shared with the document, not copied.
    TempSaveData.StoreTransactionIDs = saveData.StoreTransactionIDs
                                           ? saveData.StoreTransactionIDs
                                           : std::make_shared<std::vector<std::string>>();

    if (game->Arena != nullptr) {
        game->Arena->Populate(saveData.arenaLevelReached);
    }
    // Set after everything has been applied and before the event, so a listener that saves at once
    // passes the check in Save and stores the loaded progress.
    _storedProgress = StoredProgress::Read;
    OnDataPopulated.Raise();
}
