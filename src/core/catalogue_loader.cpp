// Reads the catalogue files in two passes: first every record is built and
// its own fields checked, then references between records (unlockable
// levels, enemy factions, spawned units, deal products) are resolved by name
// and the cross-record rules checked. All problems are collected, not just
// the first, so a designer sees the whole list in one run.
#include "core/catalogue_loader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

namespace {

using nlohmann::json;

// Builds the slash-separated path shown in problems. An empty parent adds no leading slash:
// joining "" with "Factions" gives "Factions", and joining that with "0" gives "Factions/0".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "/" + std::string(key);
}

// Array positions are written zero-based, so "Units/2" is the third entry of the array.
std::string Join(const std::string& path, std::size_t index) {
    return Join(path, std::to_string(index));
}

// Words the "found ..." half of a type problem. Fractional numbers show their value because they
// turn up where an integer is expected, as in "found the number 1.5"; integers, signed or
// unsigned, fall through to the default.
std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "the number " + value.dump();
        default:
            return "a number";
    }
}

// Enumerator names as the content spells them, indexed by value.
constexpr std::array<std::string_view, 3> kUnitStatusNames = {"Locked", "Unlocked", "Owned"};
// Enum casts the position of a matching name straight to the enumerator. Swapping two names here
// would load the wrong value without recording a problem.
constexpr std::array<std::string_view, 3> kDifficultyNames = {"Easy", "Medium", "Hard"};
// The array size follows the enumeration's count constant. A surplus name fails to compile, but a
// shortage compiles and leaves empty names at the end, so a new map needs its name added here too.
constexpr std::array<std::string_view, LevelData::kLevelMapCount> kLevelMapNames = {
    "HumanMountains", "OrcMountains", "DwarfMountains", "DwarfMountainsSnow", "HumanCity",
    "OrcCamp",        "Arena",        "HumanCastle",    "HumanForest",        "DwarfCastle"};
constexpr std::array<std::string_view, 2> kCurrencyNames = {"Regular", "Special"};
constexpr std::array<std::string_view, PlaceableItemData::kCount> kPlaceableItemNames = {
    "MountedCrossbow", "Bomb", "Barricade"};
constexpr std::array<std::string_view, SpecialAttackData::kCount> kSpecialAttackNames = {
    "Charge", "Cannon", "FreezeStrike"};
constexpr std::array<std::string_view, kStarRewardTypeCount> kStarRewardTypeNames = {
    "RegularCurrency", "SpecialCurrency", "MountedCrossbow", "Bomb",
    "Barricade",       "Charge",          "Cannon",          "FreezeStrike"};

// These limits are for reporting and nothing is cut down to fit them: a sixth unit is still read
// and checked, while the recorded problem keeps the catalogue from being handed out.
constexpr int kMaxUnitsPerFaction = 5;
constexpr int kMinLanes = 1;
constexpr int kMaxLanes = 5;

// Typed access to one file's JSON that records a problem, with the file and
// path, for every missing member or wrong type and returns a safe value.
class FileReader {
public:
    // The problem list is shared by reference among the readers of one load, so problems from
    // different files end up in one list in the order they were found. The list must outlive the
    // reader.
    FileReader(std::string displayName, std::vector<ContentProblem>& problems)
        : _file(std::move(displayName)), _problems(problems) {}

    const std::string& File() const { return _file; }

    // Recording a problem does not stop the reading. Callers carry on with a fallback value, which
    // is how one run can list many problems; Load later refuses the catalogue if the list is not
    // empty.
    void Problem(const std::string& path, std::string message) {
        _problems.push_back(ContentProblem{_file, path, std::move(message)});
    }

    // The member `key` of `object`; records "missing" when required.
    const json* Member(const json& object, const std::string& path, std::string_view key,
                       bool required) {
        // A parent that is not an object is treated like one without the key, so callers need not
        // test it before asking for a member.
        if (object.is_object()) {
            auto it = object.find(key);
            if (it != object.end()) {
                // Points into the parsed document. Run keeps that document alive for the length of
                // one step, so the pointer must not be stored for the second pass.
                return &*it;
            }
        }
        if (required) {
            Problem(Join(path, key), "missing");
        }
        return nullptr;
    }

    // Null stands for both an absent member and one of the wrong type. A wrong type is recorded
    // even when the member is optional; required decides only whether absence is a problem.
    const json* Object(const json& object, const std::string& path, std::string_view key,
                       bool required = true) {
        const json* value = Member(object, path, key, required);
        if (value != nullptr && !value->is_object()) {
            Problem(Join(path, key), "expected an object, found " + Describe(*value));
            return nullptr;
        }
        return value;
    }

    // Follows the same contract as Object: an optional array may be absent, but if present it must
    // be an array. An empty array is returned as found, so callers that need entries check for
    // that themselves.
    const json* Array(const json& object, const std::string& path, std::string_view key,
                      bool required = true) {
        const json* value = Member(object, path, key, required);
        if (value != nullptr && !value->is_array()) {
            Problem(Join(path, key), "expected an array, found " + Describe(*value));
            return nullptr;
        }
        return value;
    }

    std::optional<int> IntValue(const json& value, const std::string& path) {
        if (value.is_number_integer()) {
            // The JSON library stores parsed non-negative integers as unsigned and negative ones
            // as signed. The comparison is made in the matching 64-bit type before narrowing, so
            // 3000000000 is reported as out of range instead of wrapping into a negative int.
            if (value.is_number_unsigned()) {
                const auto v = value.get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    return static_cast<int>(v);
                }
            } else {
                const auto v = value.get<std::int64_t>();
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    return static_cast<int>(v);
                }
            }
            Problem(path, "integer " + value.dump() + " is out of range");
            return std::nullopt;
        }
        // Fractional notation ends up here too: 5.0 is stored as a floating-point number and is
        // refused although its value is whole.
        Problem(path, "expected an integer, found " + Describe(value));
        return std::nullopt;
    }

    std::optional<float> FloatValue(const json& value, const std::string& path) {
        // Integers count as numbers, so content may write 3 where a float is expected.
        if (value.is_number()) {
            const double v = value.get<double>();
            // Checked as a double before the cast, because converting a value outside the float
            // range is undefined. For example, 1e39 fits a double but exceeds the largest float,
            // so it is reported.
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
                return static_cast<float>(v);
            }
            Problem(path, "number " + value.dump() + " does not fit a float");
            return std::nullopt;
        }
        Problem(path, "expected a number, found " + Describe(value));
        return std::nullopt;
    }

    // Passing a fallback makes the member optional. With a fallback of 1, an absent member quietly
    // gives 1, while a string in its place records a problem and also gives 1. Without a fallback,
    // absence is recorded and 0 is returned. Float, Bool and String follow the same contract.
    int Int(const json& object, const std::string& path, std::string_view key,
            std::optional<int> fallback = std::nullopt) {
        const json* value = Member(object, path, key, !fallback.has_value());
        if (value == nullptr) {
            return fallback.value_or(0);
        }
        return IntValue(*value, Join(path, key)).value_or(fallback.value_or(0));
    }

    float Float(const json& object, const std::string& path, std::string_view key,
                std::optional<float> fallback = std::nullopt) {
        const json* value = Member(object, path, key, !fallback.has_value());
        if (value == nullptr) {
            return fallback.value_or(0.0f);
        }
        return FloatValue(*value, Join(path, key)).value_or(fallback.value_or(0.0f));
    }

    bool Bool(const json& object, const std::string& path, std::string_view key,
              std::optional<bool> fallback = std::nullopt) {
        const json* value = Member(object, path, key, !fallback.has_value());
        if (value == nullptr) {
            return fallback.value_or(false);
        }
        // Numbers are not taken as booleans: 0 and 1 are reported, and the fallback or false is
        // used.
        if (!value->is_boolean()) {
            Problem(Join(path, key), "expected a boolean, found " + Describe(*value));
            return fallback.value_or(false);
        }
        return value->get<bool>();
    }

    // An empty string is accepted here without a problem. Where a value must have content, such as
    // a record's name, Name is used instead.
    std::string String(const json& object, const std::string& path, std::string_view key,
                       std::optional<std::string> fallback = std::nullopt) {
        const json* value = Member(object, path, key, !fallback.has_value());
        if (value == nullptr) {
            return fallback.value_or("");
        }
        if (!value->is_string()) {
            Problem(Join(path, key), "expected a string, found " + Describe(*value));
            return fallback.value_or("");
        }
        return value->get<std::string>();
    }

    // A required string that must not be empty.
    std::string Name(const json& object, const std::string& path, std::string_view key) {
        std::string name = String(object, path, key);
        // String has already reported a missing or non-string value and returned an empty one.
        // Looking the member up again limits this message to a string that really is empty, so one
        // mistake gives one problem.
        if (name.empty() && Member(object, path, key, false) != nullptr &&
            Member(object, path, key, false)->is_string()) {
            Problem(Join(path, key), "must not be empty");
        }
        return name;
    }

    // The array is optional and its absence gives an empty list. Entries that are not strings are
    // reported and left out.
    std::vector<std::string> Strings(const json& object, const std::string& path,
                                     std::string_view key) {
        std::vector<std::string> out;
        const json* array = Array(object, path, key, false);
        if (array == nullptr) {
            return out;
        }
        const std::string at = Join(path, key);
        for (std::size_t i = 0; i < array->size(); ++i) {
            const json& item = (*array)[i];
            if (!item.is_string()) {
                Problem(Join(at, i), "expected a string, found " + Describe(item));
                continue;
            }
            out.push_back(item.get<std::string>());
        }
        return out;
    }

    // The array is required. A bad entry becomes 0 instead of being dropped, so the result has as
    // many entries as the array in the file and a later length check does not blame the length for
    // a wrong type.
    std::vector<float> Floats(const json& object, const std::string& path, std::string_view key) {
        std::vector<float> out;
        const json* array = Array(object, path, key);
        if (array == nullptr) {
            return out;
        }
        const std::string at = Join(path, key);
        for (std::size_t i = 0; i < array->size(); ++i) {
            out.push_back(FloatValue((*array)[i], Join(at, i)).value_or(0.0f));
        }
        return out;
    }

    // Bad entries are kept as 0, as in Floats, so the number of entries still matches the file.
    std::vector<int> Ints(const json& object, const std::string& path, std::string_view key) {
        std::vector<int> out;
        const json* array = Array(object, path, key);
        if (array == nullptr) {
            return out;
        }
        const std::string at = Join(path, key);
        for (std::size_t i = 0; i < array->size(); ++i) {
            out.push_back(IntValue((*array)[i], Join(at, i)).value_or(0));
        }
        return out;
    }

    // The vector is optional, and absence gives a default one. A value that is not an array of
    // exactly two is refused whole, while a bad component in a pair is reported under its own
    // index and replaced by 0.
    engine::Vec2 Vector2(const json& object, const std::string& path, std::string_view key) {
        const json* value = Member(object, path, key, false);
        if (value == nullptr) {
            return {};
        }
        const std::string at = Join(path, key);
        if (!value->is_array() || value->size() != 2) {
            Problem(at, "expected [x, y], found " + Describe(*value));
            return {};
        }
        return {FloatValue((*value)[0], Join(at, 0)).value_or(0.0f),
                FloatValue((*value)[1], Join(at, 1)).value_or(0.0f)};
    }

    // The block as a whole may be absent, but once it is present both Table and Entry must be
    // non-empty strings. Half a reference is therefore reported instead of being loaded.
    LocalizedStringReference Localized(const json& object, const std::string& path,
                                       std::string_view key) {
        LocalizedStringReference ref;
        const json* value = Object(object, path, key, false);
        if (value != nullptr) {
            const std::string at = Join(path, key);
            ref.Table = Name(*value, at, "Table");
            ref.Entry = Name(*value, at, "Entry");
        }
        return ref;
    }

    // An enumerator given by name; `fallback` when absent and optional.
    template <typename E, std::size_t N>
    E Enum(const json& object, const std::string& path, std::string_view key,
           const std::array<std::string_view, N>& names, std::optional<E> fallback = std::nullopt) {
        const json* value = Member(object, path, key, !fallback.has_value());
        const E otherwise = fallback.value_or(static_cast<E>(0));
        if (value == nullptr) {
            return otherwise;
        }
        if (!value->is_string()) {
            Problem(Join(path, key), "expected a name, found " + Describe(*value));
            return otherwise;
        }
        const auto text = value->get<std::string>();
        // The comparison is exact, including case: "hard" does not match "Hard". A match at
        // position 2 of the difficulty names becomes the enumerator with value 2.
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                return static_cast<E>(i);
            }
        }
        // Built only after the search has failed, giving the designer the accepted spellings, such
        // as "Easy, Medium, Hard".
        std::string allowed;
        for (std::size_t i = 0; i < N; ++i) {
            allowed += (i == 0 ? "" : ", ") + std::string(names[i]);
        }
        Problem(Join(path, key),
                "unknown value \"" + text + "\" (expected one of " + allowed + ")");
        return otherwise;
    }

    // Range checks that report "must be at least N" and similar.
    void AtLeast(int value, int minimum, const std::string& path) {
        // Like the other range checks, this one reports and leaves the value alone. Nothing is
        // clamped, so the caller keeps whatever was read.
        if (value < minimum) {
            Problem(path, "must be at least " + std::to_string(minimum) + ", found " +
                              std::to_string(value));
        }
    }
    void AtLeast(float value, float minimum, const std::string& path, bool strictly = false) {
        // With a minimum of 0, the strict form refuses 0 and the plain form accepts it. Both are
        // written as negated comparisons, so a NaN, which compares false with everything, would be
        // reported as well.
        if (strictly ? !(value > minimum) : !(value >= minimum)) {
            // The stream prints a short number such as 0.5, where std::to_string would print
            // 0.500000.
            std::ostringstream out;
            out << (strictly ? "must be above " : "must be at least ") << minimum << ", found "
                << value;
            Problem(path, out.str());
        }
    }
    // Both ends are allowed: lanes between 1 and 5 accept 1 and 5 themselves.
    void Between(int value, int low, int high, const std::string& path) {
        if (value < low || value > high) {
            Problem(path, "must be between " + std::to_string(low) + " and " +
                              std::to_string(high) + ", found " + std::to_string(value));
        }
    }
    // The count must match exactly; too many entries are reported just like too few.
    void Entries(std::size_t found, std::size_t expected, const std::string& path) {
        if (found != expected) {
            Problem(path, "expected " + std::to_string(expected) + " entries, found " +
                              std::to_string(found));
        }
    }

private:
    std::string _file;
    std::vector<ContentProblem>& _problems;
};

// A reference by name waiting for the second pass, with where it was written.
struct PendingSpawn {
    FileReader* Reader;
    LevelData* Level;
    std::string Path;
    std::string UnitName;
    // Checked in ResolveSpawns and not on reading, because its upper bound is the MaxLevel of a
    // unit that may not have been read yet.
    int UnitLevel;
    int Weight;
    float ExtraCooldown;
};

}  // namespace

// The loader proper; a class so the records can befriend it.
class CatalogueLoader::Impl {
public:
    Impl(const std::filesystem::path& folder, const TemplateResolver* resolver,
         std::vector<ContentProblem>& problems)
        : _folder(folder), _resolver(resolver), _problems(problems) {}

    std::unique_ptr<ContentCatalogue> Run();

private:
    std::optional<json> ReadFile(FileReader& reader, const std::string& name);
    void CheckTemplate(FileReader& reader, const std::string& path, const std::string& name);

    void ReadFactions(FileReader& reader, const json& root);
    UnitData* ReadUnit(FileReader& reader, const json& object, const std::string& path);
    void ReadLevelBase(FileReader& reader, LevelData& level, const json& object,
                       const std::string& path, bool readSpawns);
    void ReadProducts(FileReader& reader, const json& root);
    void ReadProductBase(FileReader& reader, LevelProductData& product, const json& object,
                         const std::string& path);
    void ReadArena(FileReader& reader, const json& root);
    void ReadCreative(FileReader& reader, const json& root);
    void ReadStarRewards(FileReader& reader, const json& root);
    void ReadShop(FileReader& reader, const json& root);
    void ResolveSpawns();

    std::filesystem::path _folder;
    // Null switches the check of template names off; the rest of the load is unaffected.
    const TemplateResolver* _resolver;
    std::vector<ContentProblem>& _problems;
    // Run moves the catalogue out at its end, so an Impl serves a single load.
    std::unique_ptr<ContentCatalogue> _catalogue = std::make_unique<ContentCatalogue>();

    std::map<std::string, std::string> _unitPaths;  // unit name -> where first defined
    std::vector<PendingSpawn> _pendingSpawns;
    // Pending spawns and enemies keep plain pointers to these readers. Holding each reader through
    // a unique_ptr keeps its address fixed while the vector grows, and the readers last until the
    // second pass has reported its problems under the right file.
    std::vector<std::unique_ptr<FileReader>> _readers;
    // Enemy factions by name, resolved once every faction is read.
    std::vector<std::tuple<FileReader*, FactionLevelData*, std::string, std::string>>
        _pendingEnemies;
};

namespace {

// Paths under the working folder read as "content/catalogue/x.json", the way
// designers run the checker from the repository; others stay as given.
std::string DisplayName(const std::filesystem::path& file) {
    // The error_code form does not throw when the working folder cannot be determined; the path is
    // then shown as it was given.
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    if (!ec && file.is_absolute()) {
        // Works on the path text without touching the disk, so it also serves for a file that does
        // not exist. From /repo, /repo/content/a.json becomes content/a.json, while /other/a.json
        // becomes ../other/a.json and is shown unshortened because of its leading "..".
        const auto relative = file.lexically_proximate(cwd);
        const auto first = relative.begin();
        if (!relative.empty() && first != relative.end() && *first != "..") {
            return relative.generic_string();
        }
    }
    return file.generic_string();
}

}  // namespace

std::string ContentProblem::ToString() const {
    // Problems with a file as a whole carry no path and read "shop.json: cannot be read". Others
    // name the spot, as in "arena.json: Arena/StarsToUnlock: missing".
    return Path.empty() ? File + ": " + Message : File + ": " + Path + ": " + Message;
}

const std::vector<std::string>& CatalogueLoader::FileNames() {
    // Run pairs these names with its steps by position, so an entry added, removed or moved here
    // needs the same change there.
    static const std::vector<std::string> names = {"factions.json",     "products.json",
                                                   "arena.json",        "creative.json",
                                                   "star_rewards.json", "shop.json"};
    return names;
}

// Gives back either a complete catalogue or a list of problems, never both: a single recorded
// problem leaves Catalogue unset, so callers do not see records holding fallback values.
CatalogueLoadResult CatalogueLoader::Load(const std::filesystem::path& folder,
                                          const TemplateResolver* resolver) {
    CatalogueLoadResult result;
    // Impl writes straight into result.Problems. The result is declared first and so outlives it.
    Impl impl(folder, resolver, result.Problems);
    auto catalogue = impl.Run();
    if (result.Problems.empty()) {
        result.Catalogue = std::move(catalogue);
    }
    return result;
}

std::unique_ptr<ContentCatalogue> CatalogueLoader::Impl::Run() {
    using Step = void (Impl::*)(FileReader&, const json&);
    // The order matters for the shop step, which looks deal products up at once and so needs the
    // products step before it. Units and enemy factions may be named ahead of their records,
    // because they wait for ResolveSpawns.
    const std::array<Step, 6> steps = {&Impl::ReadFactions,    &Impl::ReadProducts,
                                       &Impl::ReadArena,       &Impl::ReadCreative,
                                       &Impl::ReadStarRewards, &Impl::ReadShop};
    const auto& names = FileNames();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Created before the file is opened, so a failure to read or parse it can be reported
        // under its name.
        _readers.push_back(
            std::make_unique<FileReader>(DisplayName(_folder / names[i]), _problems));
        FileReader& reader = *_readers.back();
        // A file that cannot be used loses its own step and the others still run. This can cause
        // follow-up problems: without products.json, the products named by the daily deals are
        // unknown too.
        if (auto root = ReadFile(reader, names[i])) {
            (this->*steps[i])(reader, *root);
        }
    }
    // Runs after the last step because faction levels and arena levels both queue spawns, and a
    // level may name a unit of a faction listed later.
    ResolveSpawns();
    // Products get this call once their fields have been read, and also when problems were
    // recorded.
    for (auto* product : _catalogue->PlaceableItems) {
        product->OnEnable();
    }
    for (auto* product : _catalogue->SpecialAttacks) {
        product->OnEnable();
    }
    // The explicit move is needed because a member, unlike a local variable, is not moved
    // implicitly on return, and a unique_ptr cannot be copied.
    return std::move(_catalogue);
}

std::optional<json> CatalogueLoader::Impl::ReadFile(FileReader& reader, const std::string& name) {
    const auto path = _folder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reader.Problem("", "cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // The parser throws on malformed text. The handler below turns that into an ordinary
        // problem carrying the parser's own message, so the other files are still read.
        json root = json::parse(text.str());
        // A file holding just [] is valid JSON, but the steps look up named members, so anything
        // other than an object is refused once here.
        if (!root.is_object()) {
            reader.Problem("", "expected an object at the top, found " + Describe(root));
            return std::nullopt;
        }
        return root;
    } catch (const json::parse_error& error) {
        reader.Problem("", std::string("is not valid JSON: ") + error.what());
        return std::nullopt;
    }
}

void CatalogueLoader::Impl::CheckTemplate(FileReader& reader, const std::string& path,
                                          const std::string& name) {
    // An empty name is passed over: it either has been reported by Name or belongs to an optional
    // template that was left out.
    if (_resolver != nullptr && !name.empty() && !_resolver->HasTemplate(name)) {
        reader.Problem(path, "unknown template \"" + name + "\"");
    }
}

// Reads each faction in three stages: its own fields, its units, then its levels with their unlock
// links. Links stay within a faction and are settled here, while enemy factions and spawned units
// are queued because they can reach across factions.
void CatalogueLoader::Impl::ReadFactions(FileReader& reader, const json& root) {
    const json* factions = reader.Array(root, "", "Factions");
    if (factions == nullptr) {
        return;
    }
    if (factions->empty()) {
        reader.Problem("Factions", "needs at least one faction");
    }
    // Both maps remember the path where a value was first seen, so a duplicate can be reported at
    // its own place and still name the earlier one.
    std::map<int, std::string> ids;
    std::map<std::string, std::string> names;
    for (std::size_t f = 0; f < factions->size(); ++f) {
        const json& item = (*factions)[f];
        const std::string path = Join("Factions", f);
        if (!item.is_object()) {
            reader.Problem(path, "expected an object, found " + Describe(item));
            continue;
        }
        auto* faction = _catalogue->Add<FactionData>();
        // Listed before its fields are checked, so a faction with a faulty field can still be
        // found as an enemy and does not cause further unknown-faction problems.
        _catalogue->Factions.push_back(faction);
        faction->_id = reader.Int(item, path, "ID");
        // Together with the duplicate check below, this makes the IDs exactly 1 to the number of
        // factions, in whatever order. With three factions, the IDs 1, 3, 2 pass and 1, 2, 4 do
        // not.
        reader.Between(faction->_id, 1, static_cast<int>(factions->size()), Join(path, "ID"));
        // emplace leaves an existing entry untouched, so on a duplicate the iterator points at the
        // first use.
        if (auto [it, fresh] = ids.emplace(faction->_id, path); !fresh) {
            reader.Problem(Join(path, "ID"), "duplicates the ID of " + it->second);
        }
        faction->_name = reader.Name(item, path, "Name");
        if (auto [it, fresh] = names.emplace(faction->_name, path);
            !fresh && !faction->_name.empty()) {
            // Two empty names do not count as duplicates, since Name has already reported each of
            // them.
            reader.Problem(Join(path, "Name"), "duplicates the name of " + it->second);
        }
        faction->_localizedName = reader.Localized(item, path, "LocalizedName");
        faction->_starsToUnlock = reader.Int(item, path, "StarsToUnlock", 0);
        reader.AtLeast(faction->_starsToUnlock, 0, Join(path, "StarsToUnlock"));
        // Must be read before the units and levels, because it decides whether those arrays may be
        // absent or empty.
        faction->_comingSoon = reader.Bool(item, path, "ComingSoon", false);
        faction->_unlocked = reader.Bool(item, path, "Unlocked", false);
        if (const json* ui = reader.Object(item, path, "UI", false)) {
            const std::string at = Join(path, "UI");
            faction->_ui._icon = reader.String(*ui, at, "Icon", "");
            faction->_ui._bannerVictory = reader.String(*ui, at, "BannerVictory", "");
            faction->_ui._bannerDefeat = reader.String(*ui, at, "BannerDefeat", "");
        }

        // For a faction marked as coming soon the array is optional, but units that are given are
        // still read and checked in full.
        const json* units = reader.Array(item, path, "Units", !faction->_comingSoon);
        if (units != nullptr) {
            const std::string at = Join(path, "Units");
            if (units->size() > static_cast<std::size_t>(kMaxUnitsPerFaction)) {
                reader.Problem(at, "a faction has at most " + std::to_string(kMaxUnitsPerFaction) +
                                       " units, found " + std::to_string(units->size()));
            }
            if (units->empty() && !faction->_comingSoon) {
                reader.Problem(at, "a playable faction needs at least one unit");
            }
            for (std::size_t u = 0; u < units->size(); ++u) {
                // ReadUnit returns null only for an entry that is not an object. Such an entry is
                // reported and left out, so the unit list holds no null.
                if (UnitData* unit = ReadUnit(reader, (*units)[u], Join(at, u))) {
                    faction->_units.push_back(unit);
                }
            }
        }

        const json* levels = reader.Array(item, path, "Levels", !faction->_comingSoon);
        if (levels == nullptr) {
            continue;
        }
        const std::string at = Join(path, "Levels");
        if (levels->empty() && !faction->_comingSoon) {
            reader.Problem(at, "a playable faction needs at least one level");
        }
        // The name map resolves unlock targets within this faction. The second list pairs each
        // level with its JSON, so the links can be read once all names of the faction are known.
        std::map<std::string, FactionLevelData*> byName;
        std::vector<std::pair<FactionLevelData*, const json*>> read;
        for (std::size_t l = 0; l < levels->size(); ++l) {
            const json& object = (*levels)[l];
            const std::string levelPath = Join(at, l);
            if (!object.is_object()) {
                reader.Problem(levelPath, "expected an object, found " + Describe(object));
                continue;
            }
            auto* level = _catalogue->Add<FactionLevelData>();
            faction->_levels.push_back(level);
            read.emplace_back(level, &object);
            ReadLevelBase(reader, *level, object, levelPath, true);
            // A repeated name is reported, and the map keeps the first level under it. An empty
            // name is not entered, so nothing can link to it.
            if (!level->_name.empty() && !byName.emplace(level->_name, level).second) {
                reader.Problem(Join(levelPath, "Name"),
                               "duplicates the name of another level of this faction");
            }
            level->_difficulty = reader.Enum<FactionLevelData::LevelDifficulty>(
                object, levelPath, "Difficulty", kDifficultyNames);
            const std::string enemy = reader.Name(object, levelPath, "EnemyFaction");
            // Queued by name because the enemy may be a faction further down the array. The path
            // is stored with it, so a late problem still points at this field.
            _pendingEnemies.emplace_back(&reader, level, Join(levelPath, "EnemyFaction"), enemy);
            level->_firstWinRegularCurrencyReward =
                reader.Int(object, levelPath, "FirstWinRegularCurrencyReward");
            // The fallback makes this reward optional with 0 as its default; the two regular
            // currency rewards must be written out.
            level->_firstWinSpecialCurrencyReward =
                reader.Int(object, levelPath, "FirstWinSpecialCurrencyReward", 0);
            level->_regularCurrencyReward = reader.Int(object, levelPath, "RegularCurrencyReward");
            reader.AtLeast(level->_firstWinRegularCurrencyReward, 0,
                           Join(levelPath, "FirstWinRegularCurrencyReward"));
            reader.AtLeast(level->_firstWinSpecialCurrencyReward, 0,
                           Join(levelPath, "FirstWinSpecialCurrencyReward"));
            reader.AtLeast(level->_regularCurrencyReward, 0,
                           Join(levelPath, "RegularCurrencyReward"));
            level->Unlocked = reader.Bool(object, levelPath, "Unlocked", false);
        }

        // The map's unlock graph: names resolve within the faction, and every
        // level is either open from the start or opened by another level.
        std::set<FactionLevelData*> opened;
        // A second loop, because a level may unlock one listed after it. Resolving links during
        // the first loop would report such targets as unknown.
        for (std::size_t l = 0; l < read.size(); ++l) {
            auto [level, object] = read[l];
            const std::string levelPath = Join(at, l);
            const auto targets = reader.Strings(*object, levelPath, "UnlockableLevels");
            for (std::size_t t = 0; t < targets.size(); ++t) {
                const std::string targetPath = Join(Join(levelPath, "UnlockableLevels"), t);
                auto it = byName.find(targets[t]);
                if (it == byName.end()) {
                    reader.Problem(targetPath, "unknown level \"" + targets[t] +
                                                   "\" of faction \"" + faction->_name + "\"");
                    continue;
                }
                // A link to itself is refused before it is recorded, so it cannot make a closed
                // level count as opened.
                if (it->second == level) {
                    reader.Problem(targetPath, "a level cannot unlock itself");
                    continue;
                }
                level->_unlockableLevels.push_back(it->second);
                // Only links that passed both checks get here. A misspelt target can therefore
                // bring a second problem, for the level that was meant and is now opened by
                // nothing.
                opened.insert(it->second);
            }
        }
        // Needs the complete set of opened levels. If A starts open and unlocks B while C is named
        // by no level, only C is reported, unless C is marked Unlocked.
        for (std::size_t l = 0; l < read.size(); ++l) {
            FactionLevelData* level = read[l].first;
            if (!level->Unlocked && opened.count(level) == 0) {
                reader.Problem(Join(at, l), "level \"" + level->_name +
                                                "\" is not open at start and no level unlocks it");
            }
        }
    }
}

// Builds one unit from its JSON and checks its own values. Only an entry that is not an object
// gives null; a unit with faulty fields is still returned, so later references to it resolve.
UnitData* CatalogueLoader::Impl::ReadUnit(FileReader& reader, const json& object,
                                          const std::string& path) {
    if (!object.is_object()) {
        reader.Problem(path, "expected an object, found " + Describe(object));
        return nullptr;
    }
    auto* unit = _catalogue->Add<UnitData>();
    unit->_name = reader.Name(object, path, "Name");
    if (!unit->_name.empty()) {
        // The map spans all factions, since a spawn names a unit without its faction. It stores
        // the file along with the path, so the message can say exactly where the first unit
        // stands.
        if (auto [it, fresh] = _unitPaths.emplace(unit->_name, reader.File() + ": " + path);
            !fresh) {
            reader.Problem(Join(path, "Name"), "duplicates the unit name of " + it->second);
        }
    }
    unit->_localizedName = reader.Localized(object, path, "LocalizedName");
    unit->_description = reader.String(object, path, "Description", "");
    unit->_localizedDescription = reader.Localized(object, path, "LocalizedDescription");
    unit->_template = reader.Name(object, path, "Template");
    CheckTemplate(reader, Join(path, "Template"), unit->_template);
    // A unit without a Status starts Locked. The value given here is the starting state of the
    // record.
    unit->Status = reader.Enum<UnitData::UnitStatus>(object, path, "Status", kUnitStatusNames,
                                                     UnitData::UnitStatus::Locked);
    unit->MaxLevel = reader.Int(object, path, "MaxLevel", UnitData::kDefaultMaxLevel);
    reader.AtLeast(unit->MaxLevel, 1, Join(path, "MaxLevel"));
    unit->Level = reader.Int(object, path, "Level", 1);
    // The upper bound is raised to at least 1, so a MaxLevel of 0 is reported once at its own
    // field and a default Level of 1 is not blamed for it.
    reader.Between(unit->Level, 1, std::max(1, unit->MaxLevel), Join(path, "Level"));
    unit->_starsToUnlock = reader.Int(object, path, "StarsToUnlock", 0);
    reader.AtLeast(unit->_starsToUnlock, 0, Join(path, "StarsToUnlock"));
    unit->_purchasePrice = reader.Int(object, path, "PurchasePrice", 0);
    reader.AtLeast(unit->_purchasePrice, 0, Join(path, "PurchasePrice"));
    unit->_cooldownTime = reader.Float(object, path, "CooldownTime");
    // The strict form refuses a cooldown of exactly 0, while prices and star thresholds may be 0.
    reader.AtLeast(unit->_cooldownTime, 0.0f, Join(path, "CooldownTime"), true);
    unit->_creativeCooldownTimeMultiplier =
        reader.Float(object, path, "CreativeCooldownTimeMultiplier", 1.0f);

    // Statistics are read at Level - 1, upgrade prices at Level - 1 up to
    // MaxLevel - 1: the arrays must match MaxLevel exactly.
    const auto maxLevel = static_cast<std::size_t>(std::max(1, unit->MaxLevel));
    // One row for each statistic: its key, the unit's array to fill, and its lower limit. Health
    // and AttackDistance must be above 0, while Damage and Speed may be 0.
    struct Stat {
        const char* key;
        std::vector<float>* target;
        float minimum;
        bool strictly;
    };
    const std::array<Stat, 4> stats = {
        Stat{"Health", &unit->_healthDB, 0.0f, true}, Stat{"Damage", &unit->_damageDB, 0.0f, false},
        Stat{"Speed", &unit->_speedDB, 0.0f, false},
        Stat{"AttackDistance", &unit->_attackDistanceDB, 0.0f, true}};
    for (const Stat& stat : stats) {
        *stat.target = reader.Floats(object, path, stat.key);
        // The length is compared only when an array was really given. A missing member or a wrong
        // type is already reported, and the empty result would otherwise add a misleading "found
        // 0".
        if (reader.Member(object, path, stat.key, false) != nullptr &&
            reader.Member(object, path, stat.key, false)->is_array()) {
            reader.Entries(stat.target->size(), maxLevel, Join(path, stat.key));
        }
        for (std::size_t i = 0; i < stat.target->size(); ++i) {
            reader.AtLeast((*stat.target)[i], stat.minimum, Join(Join(path, stat.key), i),
                           stat.strictly);
        }
    }
    unit->_upgradePrices = reader.Ints(object, path, "UpgradePrices");
    if (reader.Member(object, path, "UpgradePrices", false) != nullptr &&
        reader.Member(object, path, "UpgradePrices", false)->is_array()) {
        // Prices lead from one level to the next, so there is one fewer than there are levels: a
        // MaxLevel of 5 needs five entries in each statistic and four prices. With a MaxLevel of 1
        // the array must still be present, but empty.
        reader.Entries(unit->_upgradePrices.size(), maxLevel - 1, Join(path, "UpgradePrices"));
    }
    for (std::size_t i = 0; i < unit->_upgradePrices.size(); ++i) {
        reader.AtLeast(unit->_upgradePrices[i], 0, Join(Join(path, "UpgradePrices"), i));
    }

    // The whole block is optional, and so are the fields within it. Without the block the unit
    // keeps the effect values it was created with.
    if (const json* freeze = reader.Object(object, path, "FreezeEffect", false)) {
        const std::string at = Join(path, "FreezeEffect");
        unit->_freezeEffect._unitFrozenSprite = reader.String(*freeze, at, "UnitFrozenSprite", "");
        unit->_freezeEffect._explosionTemplate =
            reader.String(*freeze, at, "ExplosionTemplate", "");
        CheckTemplate(reader, Join(at, "ExplosionTemplate"),
                      unit->_freezeEffect._explosionTemplate);
        unit->_freezeEffect._explosionOffset = reader.Vector2(*freeze, at, "ExplosionOffset");
    }
    if (const json* ui = reader.Object(object, path, "UI", false)) {
        const std::string at = Join(path, "UI");
        unit->_ui._icon = reader.String(*ui, at, "Icon", "");
        unit->_ui._attackAnimationSprites = reader.Strings(*ui, at, "AttackAnimationSprites");
        unit->_ui._attackAnimationLength = reader.Float(*ui, at, "AttackAnimationLength", 0.0f);
        unit->_ui._idleAnimationSprites = reader.Strings(*ui, at, "IdleAnimationSprites");
        unit->_ui._idleAnimationLength = reader.Float(*ui, at, "IdleAnimationLength", 0.0f);
    }
    return unit;
}

// Fills the part that faction and arena levels share. Spawn entries are queued and not attached,
// so the level's spawn list stays unfilled until ResolveSpawns has run.
void CatalogueLoader::Impl::ReadLevelBase(FileReader& reader, LevelData& level, const json& object,
                                          const std::string& path, bool readSpawns) {
    level._name = reader.Name(object, path, "Name");
    level._map = reader.Enum<LevelData::LevelMap>(object, path, "Map", kLevelMapNames);
    level._lanes = reader.Int(object, path, "Lanes");
    reader.Between(level._lanes, kMinLanes, kMaxLanes, Join(path, "Lanes"));
    level._unitsCrossedToWin = reader.Int(object, path, "UnitsCrossedToWin");
    reader.AtLeast(level._unitsCrossedToWin, 1, Join(path, "UnitsCrossedToWin"));
    if (!readSpawns) {
        return;
    }
    const json* spawns = reader.Array(object, path, "EnemySpawnConfiguration");
    if (spawns == nullptr) {
        return;
    }
    const std::string at = Join(path, "EnemySpawnConfiguration");
    bool anyChosen = false;
    for (std::size_t s = 0; s < spawns->size(); ++s) {
        const json& entry = (*spawns)[s];
        const std::string entryPath = Join(at, s);
        if (!entry.is_object()) {
            reader.Problem(entryPath, "expected an object, found " + Describe(entry));
            continue;
        }
        // The initialisers follow the member order of PendingSpawn. A braced list is evaluated
        // from left to right, so problems within an entry are also recorded in that order.
        PendingSpawn pending{&reader,
                             &level,
                             entryPath,
                             reader.Name(entry, entryPath, "Unit"),
                             reader.Int(entry, entryPath, "Level"),
                             reader.Int(entry, entryPath, "SpawnProbability"),
                             reader.Float(entry, entryPath, "ExtraCooldownTime", 0.0f)};
        reader.AtLeast(pending.ExtraCooldown, 0.0f, Join(entryPath, "ExtraCooldownTime"));
        // A single positive value is enough: 0 and 3 pass, while 0 and 0 are reported. An empty
        // array leaves the flag false and is caught by the same check.
        anyChosen = anyChosen || pending.Weight > 0;
        _pendingSpawns.push_back(std::move(pending));
    }
    if (!anyChosen) {
        reader.Problem(at, "needs at least one entry with a SpawnProbability above 0");
    }
}

// The second pass, run once after the files have been read. It turns queued unit and faction names
// into pointers and reports through the reader stored with each entry, so a problem names the file
// it came from.
void CatalogueLoader::Impl::ResolveSpawns() {
    for (const PendingSpawn& pending : _pendingSpawns) {
        UnitData* unit = _catalogue->FindUnit(pending.UnitName);
        if (unit == nullptr) {
            // An empty name was reported on reading, so it is not called unknown as well.
            if (!pending.UnitName.empty()) {
                pending.Reader->Problem(Join(pending.Path, "Unit"),
                                        "unknown unit \"" + pending.UnitName + "\"");
            }
        } else {
            pending.Reader->Between(pending.UnitLevel, 1, unit->MaxLevel,
                                    Join(pending.Path, "Level"));
        }
        // The unit can be null here, but then a problem has been recorded and Load will not return
        // the catalogue. Entries are added in the order they were queued, which keeps the order of
        // the file within a level.
        pending.Level->_enemySpawnConfiguration.emplace_back(unit, pending.UnitLevel,
                                                             pending.Weight, pending.ExtraCooldown);
    }
    for (const auto& [reader, level, path, name] : _pendingEnemies) {
        FactionData* found = nullptr;
        for (FactionData* faction : _catalogue->Factions) {
            if (faction->Name() == name) {
                // The search does not stop at the first match. Two factions with the same name
                // have been reported by then, so in a catalogue that loads there is at most one
                // match.
                found = faction;
            }
        }
        if (found == nullptr) {
            if (!name.empty()) {
                reader->Problem(path, "unknown faction \"" + name + "\"");
            }
            continue;
        }
        level->_enemyFaction = found;
    }
}

// Reads the fields that placeable items and special attacks have in common. A price may be 0, but
// a purchase must give at least one piece; QuantityOwned is optional and sets the starting stock.
void CatalogueLoader::Impl::ReadProductBase(FileReader& reader, LevelProductData& product,
                                            const json& object, const std::string& path) {
    product._price = reader.Int(object, path, "Price");
    reader.AtLeast(product._price, 0, Join(path, "Price"));
    product._quantity = reader.Int(object, path, "Quantity");
    reader.AtLeast(product._quantity, 1, Join(path, "Quantity"));
    product._currencyType =
        reader.Enum<Enums::CurrencyType>(object, path, "CurrencyType", kCurrencyNames);
    product.QuantityOwned = reader.Int(object, path, "QuantityOwned", 0);
    reader.AtLeast(product.QuantityOwned, 0, Join(path, "QuantityOwned"));
    product._icon = reader.String(object, path, "Icon", "");
}

void CatalogueLoader::Impl::ReadProducts(FileReader& reader, const json& root) {
    // Both arrays are addressed by enumerator value everywhere (star rewards,
    // ad rewards, battle buttons, the save document), so entry i must be
    // enumerator i and every enumerator must be present.
    if (const json* items = reader.Array(root, "", "PlaceableItems")) {
        reader.Entries(items->size(), PlaceableItemData::kCount, "PlaceableItems");
        for (std::size_t i = 0; i < items->size(); ++i) {
            const json& object = (*items)[i];
            const std::string path = Join("PlaceableItems", i);
            if (!object.is_object()) {
                reader.Problem(path, "expected an object, found " + Describe(object));
                continue;
            }
            auto* item = _catalogue->Add<PlaceableItemData>();
            _catalogue->PlaceableItems.push_back(item);
            item->_item = reader.Enum<PlaceableItemData::PlaceableItem>(object, path, "Item",
                                                                        kPlaceableItemNames);
            // The bound comes first because surplus entries have no name to compare with. The
            // lookup at the end skips a missing Item, which Enum has reported and turned into
            // value 0. "Bomb" as entry 0 is reported with the message that the entry must be
            // "MountedCrossbow".
            if (i < kPlaceableItemNames.size() && static_cast<std::size_t>(item->_item) != i &&
                reader.Member(object, path, "Item", false) != nullptr) {
                reader.Problem(Join(path, "Item"), "entry " + std::to_string(i) + " must be \"" +
                                                       std::string(kPlaceableItemNames[i]) + "\"");
            }
            ReadProductBase(reader, *item, object, path);
            item->_template = reader.Name(object, path, "Template");
            CheckTemplate(reader, Join(path, "Template"), item->_template);
        }
    }
    if (const json* attacks = reader.Array(root, "", "SpecialAttacks")) {
        // The exact count and the position check below work together: the right number of entries,
        // each at its own position, leaves no attack missing or repeated.
        reader.Entries(attacks->size(), SpecialAttackData::kCount, "SpecialAttacks");
        for (std::size_t i = 0; i < attacks->size(); ++i) {
            const json& object = (*attacks)[i];
            const std::string path = Join("SpecialAttacks", i);
            if (!object.is_object()) {
                reader.Problem(path, "expected an object, found " + Describe(object));
                continue;
            }
            auto* attack = _catalogue->Add<SpecialAttackData>();
            _catalogue->SpecialAttacks.push_back(attack);
            attack->_attack = reader.Enum<SpecialAttackData::SpecialAttack>(object, path, "Attack",
                                                                            kSpecialAttackNames);
            // Compares the enumerator with its position as for the items. Swapping "Charge" and
            // "Cannon" gives two problems, one for each misplaced entry.
            if (i < kSpecialAttackNames.size() && static_cast<std::size_t>(attack->_attack) != i &&
                reader.Member(object, path, "Attack", false) != nullptr) {
                reader.Problem(Join(path, "Attack"), "entry " + std::to_string(i) + " must be \"" +
                                                         std::string(kSpecialAttackNames[i]) +
                                                         "\"");
            }
            ReadProductBase(reader, *attack, object, path);
        }
    }
}

// Reads the single arena record with its chapters and levels. The record is registered before its
// chapters are read, so a faulty chapter list leaves an incomplete arena behind, together with the
// problem that keeps it from being used.
void CatalogueLoader::Impl::ReadArena(FileReader& reader, const json& root) {
    const json* object = reader.Object(root, "", "Arena");
    if (object == nullptr) {
        return;
    }
    auto* arena = _catalogue->Add<ArenaData>();
    _catalogue->Arena = arena;
    arena->_unlocked = reader.Bool(*object, "Arena", "Unlocked", false);
    arena->_starsToUnlock = reader.Int(*object, "Arena", "StarsToUnlock");
    reader.AtLeast(arena->_starsToUnlock, 0, "Arena/StarsToUnlock");
    const json* chapters = reader.Array(*object, "Arena", "Chapters");
    if (chapters == nullptr) {
        return;
    }
    if (chapters->empty()) {
        reader.Problem("Arena/Chapters", "needs at least one chapter");
    }
    // Declared outside the chapter loop, so level names must differ across the whole ladder;
    // faction levels need to differ only within their faction.
    std::map<std::string, std::string> names;
    for (std::size_t c = 0; c < chapters->size(); ++c) {
        const json& chapterObject = (*chapters)[c];
        const std::string path = Join("Arena/Chapters", c);
        if (!chapterObject.is_object()) {
            reader.Problem(path, "expected an object, found " + Describe(chapterObject));
            continue;
        }
        auto* chapter = _catalogue->Add<ArenaChapterData>();
        arena->_chapters.push_back(chapter);
        chapter->_name = reader.Name(chapterObject, path, "Name");
        chapter->_background = reader.String(chapterObject, path, "Background", "");
        const json* levels = reader.Array(chapterObject, path, "Levels");
        if (levels == nullptr) {
            continue;
        }
        // Arena level n is found at chapter (n - 1) / 10, so every chapter
        // must hold exactly ten.
        reader.Entries(levels->size(), ArenaChapterData::kLevelsPerChapter, Join(path, "Levels"));
        for (std::size_t l = 0; l < levels->size(); ++l) {
            const json& levelObject = (*levels)[l];
            const std::string levelPath = Join(Join(path, "Levels"), l);
            if (!levelObject.is_object()) {
                reader.Problem(levelPath, "expected an object, found " + Describe(levelObject));
                continue;
            }
            auto* level = _catalogue->Add<ArenaLevelData>();
            chapter->_levels.push_back(level);
            // Arena levels use the same spawn format as faction levels, and their units are
            // resolved in the same second pass.
            ReadLevelBase(reader, *level, levelObject, levelPath, true);
            if (auto [it, fresh] = names.emplace(level->_name, levelPath);
                !fresh && !level->_name.empty()) {
                reader.Problem(Join(levelPath, "Name"), "duplicates the name of " + it->second);
            }
            level->_regularCurrencyReward =
                reader.Int(levelObject, levelPath, "RegularCurrencyReward");
            reader.AtLeast(level->_regularCurrencyReward, 0,
                           Join(levelPath, "RegularCurrencyReward"));
            // Optional with a default of 0, while the regular currency reward has to be given.
            level->_specialCurrencyReward =
                reader.Int(levelObject, levelPath, "SpecialCurrencyReward", 0);
            reader.AtLeast(level->_specialCurrencyReward, 0,
                           Join(levelPath, "SpecialCurrencyReward"));
        }
    }
}

// Reads the one creative level. Its basic fields have defaults, such as 1 lane and 10 crossings to
// win, but the list of decorations is required. It does not go through ReadLevelBase and queues no
// enemy spawns.
void CatalogueLoader::Impl::ReadCreative(FileReader& reader, const json& root) {
    const json* object = reader.Object(root, "", "CreativeLevel");
    if (object == nullptr) {
        return;
    }
    auto* level = _catalogue->Add<CreativeLevelData>();
    _catalogue->CreativeLevel = level;
    // Called before the fields are read, so resetting cannot overwrite values taken from the file.
    level->ResetToDefault();
    const std::string path = "CreativeLevel";
    level->_name = reader.String(*object, path, "Name", "Creative");
    level->_map = reader.Enum<LevelData::LevelMap>(*object, path, "Map", kLevelMapNames,
                                                   LevelData::LevelMap::HumanMountains);
    level->_lanes = reader.Int(*object, path, "Lanes", 1);
    reader.Between(level->_lanes, kMinLanes, kMaxLanes, Join(path, "Lanes"));
    level->_unitsCrossedToWin = reader.Int(*object, path, "UnitsCrossedToWin", 10);
    reader.AtLeast(level->_unitsCrossedToWin, 1, Join(path, "UnitsCrossedToWin"));
    const json* items = reader.Array(*object, path, "CreativeItemDB");
    if (items == nullptr) {
        return;
    }
    if (items->empty()) {
        reader.Problem(Join(path, "CreativeItemDB"), "needs at least one decoration");
    }
    // A placed decoration is saved as its ID and rebuilt from CreativeItemDB[ID],
    // so each ID must be unique and equal to its index.
    std::map<int, std::string> ids;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const json& itemObject = (*items)[i];
        const std::string at = Join(Join(path, "CreativeItemDB"), i);
        if (!itemObject.is_object()) {
            reader.Problem(at, "expected an object, found " + Describe(itemObject));
            continue;
        }
        CreativeLevelData::CreativeItem item;
        item.ID = reader.Int(itemObject, at, "ID");
        // A repeated ID is reported as a duplicate and not also as a wrong index. With the IDs 0,
        // 0, 2 the second entry gives one problem and the third passes.
        if (auto [it, fresh] = ids.emplace(item.ID, at); !fresh) {
            reader.Problem(Join(at, "ID"), "duplicates the ID of " + it->second);
        } else if (item.ID != static_cast<int>(i) &&
                   reader.Member(itemObject, at, "ID", false) != nullptr) {
            reader.Problem(Join(at, "ID"), "must equal its index " + std::to_string(i) +
                                               ", found " + std::to_string(item.ID));
        }
        item.Name = reader.Name(itemObject, at, "Name");
        item.Template = reader.Name(itemObject, at, "Template");
        CheckTemplate(reader, Join(at, "Template"), item.Template);
        item.Category = reader.Name(itemObject, at, "Category");
        item.Icon = reader.String(itemObject, at, "Icon", "");
        level->_creativeItemDB.push_back(std::move(item));
    }
}

// Reads the milestones in ascending order of stars. The order of the file is kept and not sorted,
// so a misplaced milestone is a problem for the designer to correct.
void CatalogueLoader::Impl::ReadStarRewards(FileReader& reader, const json& root) {
    const json* rewards = reader.Array(root, "", "StarRewards");
    if (rewards == nullptr) {
        return;
    }
    int previous = -1;
    for (std::size_t i = 0; i < rewards->size(); ++i) {
        const json& object = (*rewards)[i];
        const std::string path = Join("StarRewards", i);
        if (!object.is_object()) {
            reader.Problem(path, "expected an object, found " + Describe(object));
            continue;
        }
        StarRewardData reward;
        reward.StarsToUnlock = reader.Int(object, path, "StarsToUnlock");
        reader.AtLeast(reward.StarsToUnlock, 1, Join(path, "StarsToUnlock"));
        // The progress bars fill from one milestone to the next.
        if (i > 0 && reward.StarsToUnlock <= previous) {
            reader.Problem(Join(path, "StarsToUnlock"), "must be above the previous milestone's " +
                                                            std::to_string(previous) + ", found " +
                                                            std::to_string(reward.StarsToUnlock));
        }
        // Updated even after a milestone that was out of order, so the next one is compared with
        // its direct neighbour: 10, 5, 8 reports only the 5.
        previous = reward.StarsToUnlock;
        reward.RewardType =
            reader.Enum<StarRewardType>(object, path, "RewardType", kStarRewardTypeNames);
        reward.RewardAmount = reader.Int(object, path, "RewardAmount");
        reader.AtLeast(reward.RewardAmount, 1, Join(path, "RewardAmount"));
        // Not read from the file: a fresh catalogue starts with each milestone unclaimed.
        reward.IsRewardClaimed = false;
        _catalogue->StarRewards.push_back(reward);
    }
}

// Reads three independent sections: daily deals, coin packs and crystal products. A missing
// section is reported and the others are still read.
void CatalogueLoader::Impl::ReadShop(FileReader& reader, const json& root) {
    if (const json* sets = reader.Array(root, "", "DailyDeals")) {
        if (sets->empty()) {
            reader.Problem("DailyDeals", "needs at least one day of deals");
        }
        for (std::size_t d = 0; d < sets->size(); ++d) {
            const std::string path = Join("DailyDeals", d);
            const json& day = (*sets)[d];
            if (!day.is_object()) {
                reader.Problem(path, "expected an object, found " + Describe(day));
                continue;
            }
            DailyDealSet set;
            const json* deals = reader.Array(day, path, "Deals");
            if (deals == nullptr) {
                // A day without a usable list is kept as an empty one, so the days after it keep
                // their positions. The missing or mistyped list has already been reported.
                _catalogue->DailyDeals.push_back(std::move(set));
                continue;
            }
            const std::string at = Join(path, "Deals");
            // The saved daily-deal record holds three purchase flags.
            if (deals->size() > static_cast<std::size_t>(DailyDealSet::kDealsPerDay)) {
                reader.Problem(at,
                               "a day has at most 3 deals, found " + std::to_string(deals->size()));
            }
            // Created anew for each day, so the same slot may be used on different days but not
            // twice within one.
            std::set<int> slots;
            for (std::size_t i = 0; i < deals->size(); ++i) {
                const json& object = (*deals)[i];
                const std::string dealPath = Join(at, i);
                if (!object.is_object()) {
                    reader.Problem(dealPath, "expected an object, found " + Describe(object));
                    continue;
                }
                DailyDealData deal;
                const std::string product = reader.Name(object, dealPath, "Product");
                // A deal names its product by item name, which can belong to either list, so both
                // are searched. If neither has it, Product stays null and is reported below,
                // unless the name itself was empty.
                for (LevelProductData* candidate : _catalogue->PlaceableItems) {
                    if (candidate->ItemName() == product) {
                        deal.Product = candidate;
                    }
                }
                for (LevelProductData* candidate : _catalogue->SpecialAttacks) {
                    if (candidate->ItemName() == product) {
                        deal.Product = candidate;
                    }
                }
                if (deal.Product == nullptr && !product.empty()) {
                    reader.Problem(Join(dealPath, "Product"),
                                   "unknown product \"" + product + "\"");
                }
                deal.CurrencyType = reader.Enum<Enums::CurrencyType>(
                    object, dealPath, "CurrencyType", kCurrencyNames);
                deal.Price = reader.Int(object, dealPath, "Price");
                reader.AtLeast(deal.Price, 0, Join(dealPath, "Price"));
                deal.Quantity = reader.Int(object, dealPath, "Quantity");
                reader.AtLeast(deal.Quantity, 1, Join(dealPath, "Quantity"));
                // Without a slot of its own a deal takes its position in the day. Defaults and
                // written values share one set: if the first deal has none and the second says 0,
                // both claim slot 0 and the second is reported.
                deal.PurchasedIndex =
                    reader.Int(object, dealPath, "PurchasedIndex", static_cast<int>(i));
                reader.Between(deal.PurchasedIndex, 0, DailyDealSet::kDealsPerDay - 1,
                               Join(dealPath, "PurchasedIndex"));
                if (!slots.insert(deal.PurchasedIndex).second) {
                    reader.Problem(Join(dealPath, "PurchasedIndex"),
                                   "slot " + std::to_string(deal.PurchasedIndex) +
                                       " is used by another deal of this day");
                }
                set.Deals.push_back(deal);
            }
            _catalogue->DailyDeals.push_back(std::move(set));
        }
    }
    if (const json* packs = reader.Array(root, "", "CoinPacks")) {
        for (std::size_t i = 0; i < packs->size(); ++i) {
            const json& object = (*packs)[i];
            const std::string path = Join("CoinPacks", i);
            if (!object.is_object()) {
                reader.Problem(path, "expected an object, found " + Describe(object));
                continue;
            }
            CoinPackData pack;
            pack.Price = reader.Int(object, path, "Price");
            // A coin pack must cost at least 1, whereas a daily deal may have a price of 0.
            reader.AtLeast(pack.Price, 1, Join(path, "Price"));
            pack.Quantity = reader.Int(object, path, "Quantity");
            reader.AtLeast(pack.Quantity, 1, Join(path, "Quantity"));
            _catalogue->CoinPacks.push_back(pack);
        }
    }
    if (const json* products = reader.Array(root, "", "CrystalProducts")) {
        std::map<std::string, std::string> ids;
        for (std::size_t i = 0; i < products->size(); ++i) {
            const json& object = (*products)[i];
            const std::string path = Join("CrystalProducts", i);
            if (!object.is_object()) {
                reader.Problem(path, "expected an object, found " + Describe(object));
                continue;
            }
            auto* product = _catalogue->Add<IAPProductData>();
            _catalogue->CrystalProducts.push_back(product);
            product->_productIdentifier = reader.Name(object, path, "ProductIdentifier");
            // Identifiers must be unique among the crystal products. Empty ones are left to the
            // problem Name has recorded.
            if (auto [it, fresh] = ids.emplace(product->_productIdentifier, path);
                !fresh && !product->_productIdentifier.empty()) {
                reader.Problem(Join(path, "ProductIdentifier"),
                               "duplicates the identifier of " + it->second);
            }
            product->_quantity = reader.Int(object, path, "Quantity");
            reader.AtLeast(product->_quantity, 1, Join(path, "Quantity"));
            product->_icon = reader.String(object, path, "Icon", "");
        }
    }
}
