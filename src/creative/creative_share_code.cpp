/*
 * Turns a creative level into a short text code or JSON, and back. Capture copies the editor's
 * level into a plain Level, Make checks and encodes it, Read decodes a code, and Apply writes a
 * Level into the editor's data. A code is a version byte, the fields as variable-length integers
 * and a CRC-32, all in unpadded URL-style Base64. Make and Read must handle the fields in the same
 * order, as nothing in the bytes names them. Check holds the rules that Make, Read and FromJson
 * share, so each of them accepts the same levels. Units travel as positions in the catalogue in
 * codes, but as names in JSON.
 */
#include "creative/creative_share_code.h"

#include "core/faction_data.h"
#include "core/unit_data.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// A character's position is its six-bit value, so the order is part of the code format.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The index is the numeric value of LevelMap, so the order must follow that enum. The names are
// what JSON stores; renaming one makes older JSON with that name unreadable.
constexpr std::array<std::string_view, LevelData::kLevelMapCount> kMapNames = {
    "HumanMountains", "OrcMountains", "DwarfMountains", "DwarfMountainsSnow", "HumanCity",
    "OrcCamp",        "Arena",        "HumanCastle",    "HumanForest",        "DwarfCastle"};
// The field's lower and upper edge, both inclusive. Both lie on the 0.01 grid, so an item placed
// exactly on an edge passes Check.
constexpr float kMinY = -5.95f;
constexpr float kMaxY = 2.25f;

// The standard reflected CRC-32, worked out bit by bit. The count lets Read run it over only the
// bytes in front of the stored checksum.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) {
            // The bracket is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Collects bytes and hands out six bits at a time. Three bytes give four characters; one or two
// left over give two or three, with no padding signs.
std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::uint8_t b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 0x3Fu];
        }
    }
    if (count > 0) {
        // Fills the last character with zero bits at its low end. The single byte 0xFF gives the
        // values 63 and 48, that is "_w".
        out += kAlphabet[(bits << (6 - count)) & 0x3Fu];
    }
    return out;
}

// Only the one canonical spelling of some bytes reads: unused low bits of
// the last character must be zero, so no two codes mean the same level.
std::optional<std::vector<std::uint8_t>> FromBase64Url(std::string_view text) {
    // A remainder of one character carries six bits, too few for a byte, so no encoder output has
    // this length.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t v = kAlphabet.find(c);
        if (v == std::string_view::npos) {
            return std::nullopt;
        }
        // At most six bits wait from earlier characters and six are added, so 16 bits hold
        // everything still needed.
        bits = ((bits << 6) | static_cast<std::uint32_t>(v)) & 0xFFFFu;
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFFu));
        }
    }
    // "_w" leaves four zero bits and reads as 0xFF; "_x" would give the same byte but leaves a set
    // bit, so it is refused.
    if ((bits & ((1u << count) - 1u)) != 0) {
        return std::nullopt;
    }
    return out;
}

// Writes seven bits per byte, lowest first, with the top bit set while more follow. 300 becomes
// 0xAC 0x02; values below 128 take one byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint32_t v) {
    while (v >= 0x80u) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80u));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Interleaves the signs so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1, 2, 3,
// and -595 becomes 1189. Adding 1 before negating avoids overflow at the lowest int.
void PutSigned(std::vector<std::uint8_t>& out, std::int32_t v) {
    PutVarint(out, v >= 0 ? static_cast<std::uint32_t>(v) * 2u
                          : static_cast<std::uint32_t>(-(v + 1)) * 2u + 1u);
}

// Reads the payload; every read past its end fails the whole code.
class ByteReader {
public:
    // Keeps a reference, so the bytes must outlive the reader. The end is the first checksum byte,
    // which keeps field reads out of the checksum.
    ByteReader(const std::vector<std::uint8_t>& bytes, std::size_t end)
        : _bytes(bytes), _end(end) {}

    // Takes at most four bytes, so results stay below 2^28; a fourth byte that still announces
    // another fails. After a failure v may hold a partial number and must not be used.
    bool Varint(std::uint32_t& v) {
        v = 0;
        for (int shift = 0; shift < 28; shift += 7) {
            if (_at >= _end) {
                return false;
            }
            const std::uint8_t b = _bytes[_at++];
            v |= static_cast<std::uint32_t>(b & 0x7Fu) << shift;
            if ((b & 0x80u) == 0) {
                return true;
            }
        }
        return false;
    }
    bool Signed(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!Varint(u)) {
            return false;
        }
        // Undoes PutSigned: 1189 is odd, so it gives -594 - 1 = -595. Varint's 28-bit limit keeps
        // both casts within range.
        v = (u & 1u) != 0 ? -static_cast<std::int32_t>(u >> 1) - 1
                          : static_cast<std::int32_t>(u >> 1);
        return true;
    }
    bool Done() const { return _at == _end; }

private:
    const std::vector<std::uint8_t>& _bytes;
    std::size_t _end;
    std::size_t _at = 1;  // after the version byte
};

std::int32_t Hundredths(float v) {
    // Rounding matters because 0.29f is slightly below 0.29: times 100 it is just under 29, and
    // cutting would give 28.
    return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * 100.0));
}

float FromHundredths(std::int64_t v) {
    // A whole number divided by 100 gives the float nearest to that decimal, the same one a
    // literal like 1.25f has. OnGrid relies on this.
    return static_cast<float>(v) / 100.0f;
}

// True when the value survives the trip through hundredths: 1.25 does, 1.255 doesn't. Callers test
// the range first, so neither NaN nor a huge number reaches the rounding.
bool OnGrid(float v) {
    return FromHundredths(Hundredths(v)) == v;
}

std::string Where(const char* field, std::size_t i) {
    return std::string(field) + "/" + std::to_string(i);
}

}  // namespace

CreativeShareCode::CreativeShareCode(const std::vector<FactionData*>& factions, int decorationCount)
    : _decorationCount(decorationCount) {
    // Flattens the factions into one list whose order defines the unit codes. Inserting a unit
    // anywhere but at the end shifts the codes behind it, and existing share codes would then name
    // other units. No faction pointer may be null.
    for (const FactionData* faction : factions) {
        for (UnitData* unit : faction->Units()) {
            _units.push_back(unit);
        }
    }
}

// 0 stands for an empty slot, so the first unit of the catalogue is 1. The -1 for a foreign unit
// must be caught by Check before Make casts the result to unsigned.
int CreativeShareCode::UnitCode(const UnitData* unit) const {
    if (unit == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < _units.size(); ++i) {
        if (_units[i] == unit) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// Copies only as many deck entries as both sides have; slots the editor's level lacks keep the
// defaults of Level. It doesn't validate anything, that is left to Check.
CreativeShareCode::Level CreativeShareCode::Capture(const CreativeLevelData& level) const {
    Level out;
    out.Map = level.Map();
    out.Lanes = level.Lanes();
    out.UnitsCrossedToWin = level.UnitsCrossedToWin();
    out.EnemyLevel = level.EnemyLevel;
    out.EnemyCreativeCooldownTimeMultiplier = level.EnemyCreativeCooldownTimeMultiplier;
    out.PlayerCreativeCooldownTimeMultiplier = level.PlayerCreativeCooldownTimeMultiplier;
    for (std::size_t i = 0; i < out.PlayerUnits.size() && i < level.PlayerUnits.size(); ++i) {
        out.PlayerUnits[i] = level.PlayerUnits[i];
    }
    const auto& enemy = level.EnemySpawnConfiguration();
    for (std::size_t i = 0; i < out.EnemySpawnConfiguration.size() && i < enemy.size(); ++i) {
        out.EnemySpawnConfiguration[i] = enemy[i];
    }
    for (const auto& placed : level.PlacedCreativeItems) {
        // Positions are snapped to the grid, 1.2345 to 1.23, because Check refuses finer ones. The
        // cooldown values are copied as they are.
        out.PlacedCreativeItems.emplace_back(
            placed.ID, engine::Vec2{FromHundredths(Hundredths(placed.Position.x)),
                                    FromHundredths(Hundredths(placed.Position.y))});
    }
    return out;
}

// Overwrites the same fields that Capture reads, without checking them. Levels handed out by a
// successful Read or FromJson have already passed Check.
void CreativeShareCode::Apply(const Level& level, CreativeLevelData& target) {
    target.SetMap(level.Map);
    target.SetLanes(level.Lanes);
    target.SetUnitsCrossedToWin(level.UnitsCrossedToWin);
    target.EnemyLevel = level.EnemyLevel;
    target.EnemyCreativeCooldownTimeMultiplier = level.EnemyCreativeCooldownTimeMultiplier;
    target.PlayerCreativeCooldownTimeMultiplier = level.PlayerCreativeCooldownTimeMultiplier;
    target.PlayerUnits.assign(level.PlayerUnits.begin(), level.PlayerUnits.end());
    target.SetEnemySpawnConfiguration(std::vector<LevelData::UnitSpawnConfiguration>(
        level.EnemySpawnConfiguration.begin(), level.EnemySpawnConfiguration.end()));
    target.PlacedCreativeItems = level.PlacedCreativeItems;
}

// Stops at the first broken rule and names it; an empty string means that the level is valid. Make
// relies on this before its casts to unsigned.
std::string CreativeShareCode::Check(const Level& level) const {
    const int map = static_cast<int>(level.Map);
    if (map < 0 || map >= LevelData::kLevelMapCount) {
        return "Map: no such battlefield";
    }
    if (level.Lanes < kMinLanes || level.Lanes > kMaxLanes) {
        return "Lanes: must be 1 to 5";
    }
    if (level.UnitsCrossedToWin < kMinUnitsCrossedToWin ||
        level.UnitsCrossedToWin > kMaxUnitsCrossedToWin) {
        return "UnitsCrossedToWin: must be 1 to 999";
    }
    if (level.EnemyLevel < kMinEnemyLevel || level.EnemyLevel > kMaxEnemyLevel) {
        return "EnemyLevel: must be 1 to 10";
    }
    for (float m :
         {level.EnemyCreativeCooldownTimeMultiplier, level.PlayerCreativeCooldownTimeMultiplier}) {
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!(m >= 0.0f && m <= kMaxCooldownMultiplier) || !OnGrid(m)) {
            return "CooldownTimeMultiplier: must be 0 to 2 in steps of 0.01";
        }
    }
    for (std::size_t i = 0; i < level.PlayerUnits.size(); ++i) {
        if (UnitCode(level.PlayerUnits[i]) < 0) {
            return Where("PlayerUnits", i) + ": not a unit of the catalogue";
        }
        for (std::size_t j = 0; j < i; ++j) {
            // Null may repeat, since several slots can be empty.
            if (level.PlayerUnits[i] != nullptr && level.PlayerUnits[i] == level.PlayerUnits[j]) {
                return Where("PlayerUnits", i) + ": the unit is in the deck twice";
            }
        }
    }
    for (std::size_t i = 0; i < level.EnemySpawnConfiguration.size(); ++i) {
        const auto& entry = level.EnemySpawnConfiguration[i];
        const std::string at = Where("EnemySpawnConfiguration", i);
        if (UnitCode(entry.UnitData()) < 0) {
            return at + ": not a unit of the catalogue";
        }
        if (entry.UnitData() == nullptr) {
            // Make writes only a 0 for an empty entry, so other values here would be lost on the
            // way through a code.
            if (entry.Level() != 0 || entry.SpawnProbability() != 0 ||
                entry.ExtraCooldownTime() != 0.0f) {
                return at + ": an empty entry has level, weight and cooldown 0";
            }
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (level.EnemySpawnConfiguration[j].UnitData() == entry.UnitData()) {
                return at + ": the unit is in the deck twice";
            }
        }
        // Unlike the level's own EnemyLevel, 0 is allowed here: it is what the team popup stores
        // for a newly picked enemy.
        if (entry.Level() < 0 || entry.Level() > kMaxEnemyLevel) {
            return at + "/Level: must be 0 to 10";
        }
        if (entry.SpawnProbability() < 0 || entry.SpawnProbability() > kMaxSpawnProbability) {
            return at + "/SpawnProbability: must be 0 to 100";
        }
        const float extra = entry.ExtraCooldownTime();
        if (!(extra >= 0.0f && extra <= kMaxExtraCooldownTime) || !OnGrid(extra)) {
            return at + "/ExtraCooldownTime: must be 0 to 10 in steps of 0.01";
        }
    }
    if (level.PlacedCreativeItems.size() > static_cast<std::size_t>(kMaxDecorations)) {
        return "PlacedCreativeItems: more than 150 decorations";
    }
    for (std::size_t i = 0; i < level.PlacedCreativeItems.size(); ++i) {
        const auto& placed = level.PlacedCreativeItems[i];
        const std::string at = Where("PlacedCreativeItems", i);
        if (placed.ID < 0 || placed.ID >= _decorationCount) {
            return at + "/ID: no such decoration";
        }
        const engine::Vec2 p = placed.Position;
        if (!(p.x >= -kMaxDecorationX && p.x <= kMaxDecorationX && p.y >= kMinY && p.y <= kMaxY) ||
            !OnGrid(p.x) || !OnGrid(p.y)) {
            return at + "/Position: off the field or finer than a centimetre";
        }
    }
    return {};
}

// Gives an empty code and fills the problem text when Check refuses the level. On success the
// problem text is empty.
std::string CreativeShareCode::Make(const Level& level, std::string& problem) const {
    problem = Check(level);
    if (!problem.empty()) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    bytes.push_back(kVersion);
    PutVarint(bytes, static_cast<std::uint32_t>(level.Map));
    PutVarint(bytes, static_cast<std::uint32_t>(level.Lanes));
    PutVarint(bytes, static_cast<std::uint32_t>(level.UnitsCrossedToWin));
    PutVarint(bytes, static_cast<std::uint32_t>(level.EnemyLevel));
    // Multipliers travel as hundredths: 1.5 is written as 150, which takes the two bytes 0x96
    // 0x01.
    PutVarint(bytes,
              static_cast<std::uint32_t>(Hundredths(level.EnemyCreativeCooldownTimeMultiplier)));
    PutVarint(bytes,
              static_cast<std::uint32_t>(Hundredths(level.PlayerCreativeCooldownTimeMultiplier)));
    for (const UnitData* unit : level.PlayerUnits) {
        PutVarint(bytes, static_cast<std::uint32_t>(UnitCode(unit)));
    }
    for (const auto& entry : level.EnemySpawnConfiguration) {
        PutVarint(bytes, static_cast<std::uint32_t>(UnitCode(entry.UnitData())));
        // The three numbers follow only for a real unit. Read has to branch in the same way, or it
        // would take the next entry's code for a level.
        if (entry.UnitData() != nullptr) {
            PutVarint(bytes, static_cast<std::uint32_t>(entry.Level()));
            PutVarint(bytes, static_cast<std::uint32_t>(entry.SpawnProbability()));
            PutVarint(bytes, static_cast<std::uint32_t>(Hundredths(entry.ExtraCooldownTime())));
        }
    }
    // The count comes first, as the items have no end mark.
    PutVarint(bytes, static_cast<std::uint32_t>(level.PlacedCreativeItems.size()));
    for (const auto& placed : level.PlacedCreativeItems) {
        PutVarint(bytes, static_cast<std::uint32_t>(placed.ID));
        PutSigned(bytes, Hundredths(placed.Position.x));
        PutSigned(bytes, Hundredths(placed.Position.y));
    }
    // Covers the version byte and all fields, and is stored lowest byte first, the way Read puts
    // it together again.
    const std::uint32_t crc = Crc32(bytes, bytes.size());
    for (int k = 0; k < 4; ++k) {
        bytes.push_back(static_cast<std::uint8_t>((crc >> (8 * k)) & 0xFFu));
    }
    return Base64Url(bytes);
}

// Goes from cheap to costly tests: trim, length, Base64, checksum, version, fields, then Check.
// Each failure returns at once with an error kind and a reason.
CreativeShareCode::ReadResult CreativeShareCode::Read(std::string_view code) const {
    ReadResult result;
    auto fail = [&result](Error error, std::string reason) {
        result.error = error;
        result.reason = std::move(reason);
        // Drops what has been decoded so far, so a failed result doesn't carry half a level.
        result.level = Level{};
        return result;
    };
    // Spaces and line breaks from a paste are not part of the code.
    while (!code.empty() && std::isspace(static_cast<unsigned char>(code.front())) != 0) {
        code.remove_prefix(1);
    }
    while (!code.empty() && std::isspace(static_cast<unsigned char>(code.back())) != 0) {
        code.remove_suffix(1);
    }
    if (code.empty()) {
        return fail(Error::NotACode, "the code is empty");
    }
    // Tested before decoding, so an overlong paste costs no further work.
    if (code.size() > kMaxCodeLength) {
        return fail(Error::NotACode, "the code is too long");
    }
    const auto decoded = FromBase64Url(code);
    // Six bytes are the least that can make sense: the version, one byte of fields and the four of
    // the checksum.
    if (!decoded || decoded->size() < 6) {
        return fail(Error::NotACode, "not a level code");
    }
    const std::vector<std::uint8_t>& bytes = *decoded;
    const std::size_t end = bytes.size() - 4;
    std::uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) {
        stored |= static_cast<std::uint32_t>(bytes[end + static_cast<std::size_t>(k)]) << (8 * k);
    }
    // The checksum comes before the version test, so a mistyped first character is reported as
    // damage and not as a code from a newer game.
    if (stored != Crc32(bytes, end)) {
        return fail(Error::NotACode, "the code is damaged or incomplete (checksum)");
    }
    if (bytes[0] > kVersion) {
        return fail(Error::NewerVersion, "the code was made by a newer version of the game");
    }
    if (bytes[0] == 0) {
        return fail(Error::NotACode, "not a level code");
    }

    ByteReader in(bytes, end);
    std::uint32_t map = 0, lanes = 0, score = 0, enemyLevel = 0, enemyM = 0, playerM = 0;
    // Reads in the order Make wrote; the chain stops at the first number that runs past the end.
    const bool header = in.Varint(map) && in.Varint(lanes) && in.Varint(score) &&
                        in.Varint(enemyLevel) && in.Varint(enemyM) && in.Varint(playerM);
    // Range checks on the raw numbers first, so no conversion below overflows.
    if (!header || map >= LevelData::kLevelMapCount || lanes > kMaxLanes ||
        score > kMaxUnitsCrossedToWin || enemyLevel > kMaxEnemyLevel || enemyM > 200 ||
        playerM > 200) {
        return fail(Error::BadLevel, "the level's rules are out of range");
    }
    // Only upper limits have been tested so far. Lanes or a score of 0 get through to here and are
    // refused by Check at the end.
    Level level;
    level.Map = static_cast<LevelData::LevelMap>(map);
    level.Lanes = static_cast<int>(lanes);
    level.UnitsCrossedToWin = static_cast<int>(score);
    level.EnemyLevel = static_cast<int>(enemyLevel);
    level.EnemyCreativeCooldownTimeMultiplier = FromHundredths(enemyM);
    level.PlayerCreativeCooldownTimeMultiplier = FromHundredths(playerM);
    // Reverses UnitCode: 0 is an empty slot, 1 the first unit, and the size of the catalogue the
    // last. A larger code is refused before it can index the list.
    auto unitOf = [this](std::uint32_t c, UnitData*& unit) {
        if (c > _units.size()) {
            return false;
        }
        unit = c == 0 ? nullptr : _units[c - 1];
        return true;
    };
    for (UnitData*& unit : level.PlayerUnits) {
        std::uint32_t c = 0;
        if (!in.Varint(c) || !unitOf(c, unit)) {
            return fail(Error::BadLevel, "the player's team names an unknown unit");
        }
    }
    for (auto& entry : level.EnemySpawnConfiguration) {
        std::uint32_t c = 0;
        UnitData* unit = nullptr;
        if (!in.Varint(c) || !unitOf(c, unit)) {
            return fail(Error::BadLevel, "the enemy's team names an unknown unit");
        }
        // Make wrote nothing more for an empty entry, so the next number already belongs to the
        // following one.
        if (unit == nullptr) {
            entry = LevelData::UnitSpawnConfiguration(nullptr, 0, 0, 0.0f);
            continue;
        }
        // The cooldown is still in hundredths here, so its limit of 1000 means 10.
        std::uint32_t unitLevel = 0, weight = 0, extra = 0;
        if (!in.Varint(unitLevel) || !in.Varint(weight) || !in.Varint(extra) ||
            unitLevel > kMaxEnemyLevel || weight > kMaxSpawnProbability || extra > 1000) {
            return fail(Error::BadLevel, "the enemy's team is out of range");
        }
        entry = LevelData::UnitSpawnConfiguration(unit, static_cast<int>(unitLevel),
                                                  static_cast<int>(weight), FromHundredths(extra));
    }
    std::uint32_t count = 0;
    // The count is tested before it is used to reserve memory, so a nonsense number can't ask for
    // a huge block.
    if (!in.Varint(count) || count > static_cast<std::uint32_t>(kMaxDecorations)) {
        return fail(Error::BadLevel, "too many decorations");
    }
    level.PlacedCreativeItems.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        std::int32_t x = 0, y = 0;
        // The limit of 100000 hundredths, or 1000 units, only keeps the numbers small; Check
        // applies the real edges of the field.
        if (!in.Varint(id) || !in.Signed(x) || !in.Signed(y) ||
            id >= static_cast<std::uint32_t>(_decorationCount) || std::abs(x) > 100000 ||
            std::abs(y) > 100000) {
            return fail(Error::BadLevel, "a decoration is unknown or out of range");
        }
        level.PlacedCreativeItems.emplace_back(static_cast<int>(id),
                                               engine::Vec2{FromHundredths(x), FromHundredths(y)});
    }
    // The checksum covers extra bytes too and would match, so leftovers have to be refused here.
    if (!in.Done()) {
        return fail(Error::NotACode, "not a level code (trailing data)");
    }
    // Catches what the raw limits let through: values that are too low, a unit used twice and
    // positions off the field.
    if (std::string problem = Check(level); !problem.empty()) {
        return fail(Error::BadLevel, problem);
    }
    result.level = std::move(level);
    return result;
}

// Writes the level as it stands, without Check. The ordered type keeps the members in the order
// they are added, and array positions remain slot numbers.
nlohmann::ordered_json CreativeShareCode::ToJson(const Level& level) const {
    using Json = nlohmann::ordered_json;
    auto unitName = [](const UnitData* unit) {
        return unit != nullptr ? Json(unit->Name()) : Json(nullptr);
    };
    Json out = Json::object();
    const int map = static_cast<int>(level.Map);
    // A map value outside the table becomes null instead of indexing past the names; FromJson
    // refuses such a null.
    out["Map"] = map >= 0 && map < LevelData::kLevelMapCount
                     ? Json(std::string(kMapNames[static_cast<std::size_t>(map)]))
                     : Json(nullptr);
    out["Lanes"] = level.Lanes;
    out["UnitsCrossedToWin"] = level.UnitsCrossedToWin;
    out["EnemyLevel"] = level.EnemyLevel;
    out["EnemyCreativeCooldownTimeMultiplier"] = level.EnemyCreativeCooldownTimeMultiplier;
    out["PlayerCreativeCooldownTimeMultiplier"] = level.PlayerCreativeCooldownTimeMultiplier;
    Json player = Json::array();
    for (const UnitData* unit : level.PlayerUnits) {
        player.push_back(unitName(unit));
    }
    out["PlayerUnits"] = std::move(player);
    Json enemy = Json::array();
    for (const auto& entry : level.EnemySpawnConfiguration) {
        Json e = Json::object();
        e["Unit"] = unitName(entry.UnitData());
        e["Level"] = entry.Level();
        e["SpawnProbability"] = entry.SpawnProbability();
        e["ExtraCooldownTime"] = entry.ExtraCooldownTime();
        enemy.push_back(std::move(e));
    }
    out["EnemySpawnConfiguration"] = std::move(enemy);
    Json placed = Json::array();
    for (const auto& item : level.PlacedCreativeItems) {
        Json p = Json::object();
        p["ID"] = item.ID;
        p["Position"] = Json::array({item.Position.x, item.Position.y});
        placed.push_back(std::move(p));
    }
    out["PlacedCreativeItems"] = std::move(placed);
    return out;
}

// Tests presence and type of each member first and leaves ranges and duplicates to Check. Each
// failure is a BadLevel with the place in its reason; members with unknown names are ignored.
CreativeShareCode::ReadResult CreativeShareCode::FromJson(
    const nlohmann::ordered_json& json) const {
    using Json = nlohmann::ordered_json;
    ReadResult result;
    auto fail = [&result](std::string reason) {
        result.error = Error::BadLevel;
        result.reason = std::move(reason);
        result.level = Level{};
        return result;
    };
    if (!json.is_object()) {
        return fail("(root): expected an object");
    }
    // Gives null for a missing key, so the number readers below treat "missing" and "wrong type"
    // alike.
    auto member = [&json](const char* key) -> const Json* {
        const auto it = json.find(key);
        return it != json.end() ? &*it : nullptr;
    };
    // Whole numbers within an int's range; floats as floats.
    auto readInt = [](const Json* v, int& out) {
        // Tests the JSON type, not the value: 3 is accepted, 3.0 is not.
        if (v == nullptr || !v->is_number_integer()) {
            return false;
        }
        const auto n = v->get<std::int64_t>();
        // Limits the number before it is narrowed to int; the field's own range comes later in
        // Check.
        if (n < -1000000 || n > 1000000) {
            return false;
        }
        out = static_cast<int>(n);
        return true;
    };
    auto readFloat = [](const Json* v, float& out) {
        if (v == nullptr || !v->is_number()) {
            return false;
        }
        const double d = v->get<double>();
        if (!std::isfinite(d) || std::abs(d) > 1e6) {
            return false;
        }
        // 0.35 narrows to the same float as 35 / 100, so a decimal with two places passes the grid
        // test. Whole numbers are accepted too.
        out = static_cast<float>(d);
        return true;
    };
    auto readUnit = [this](const Json* v, UnitData*& out) {
        // A missing unit counts as an empty slot, the same as an explicit null. Names must match
        // exactly, and the first match in the catalogue wins.
        if (v == nullptr || v->is_null()) {
            out = nullptr;
            return true;
        }
        if (!v->is_string()) {
            return false;
        }
        const auto& name = v->get_ref<const std::string&>();
        for (UnitData* unit : _units) {
            if (unit->Name() == name) {
                out = unit;
                return true;
            }
        }
        return false;
    };

    Level level;
    const Json* map = member("Map");
    bool mapFound = false;
    if (map != nullptr && map->is_string()) {
        for (std::size_t i = 0; i < kMapNames.size(); ++i) {
            if (kMapNames[i] == map->get_ref<const std::string&>()) {
                level.Map = static_cast<LevelData::LevelMap>(i);
                mapFound = true;
            }
        }
    }
    if (!mapFound) {
        return fail("Map: expected the name of a battlefield");
    }
    if (!readInt(member("Lanes"), level.Lanes)) {
        return fail("Lanes: expected a whole number");
    }
    if (!readInt(member("UnitsCrossedToWin"), level.UnitsCrossedToWin)) {
        return fail("UnitsCrossedToWin: expected a whole number");
    }
    if (!readInt(member("EnemyLevel"), level.EnemyLevel)) {
        return fail("EnemyLevel: expected a whole number");
    }
    if (!readFloat(member("EnemyCreativeCooldownTimeMultiplier"),
                   level.EnemyCreativeCooldownTimeMultiplier) ||
        !readFloat(member("PlayerCreativeCooldownTimeMultiplier"),
                   level.PlayerCreativeCooldownTimeMultiplier)) {
        return fail("CooldownTimeMultiplier: expected a number");
    }
    const Json* player = member("PlayerUnits");
    // The length must match exactly, because the loop below indexes the JSON array by the deck's
    // slots.
    if (player == nullptr || !player->is_array() || player->size() != level.PlayerUnits.size()) {
        return fail("PlayerUnits: expected five entries");
    }
    for (std::size_t i = 0; i < level.PlayerUnits.size(); ++i) {
        if (!readUnit(&(*player)[i], level.PlayerUnits[i])) {
            return fail(Where("PlayerUnits", i) + ": not a unit of the catalogue");
        }
    }
    const Json* enemy = member("EnemySpawnConfiguration");
    if (enemy == nullptr || !enemy->is_array() ||
        enemy->size() != level.EnemySpawnConfiguration.size()) {
        return fail("EnemySpawnConfiguration: expected five entries");
    }
    for (std::size_t i = 0; i < level.EnemySpawnConfiguration.size(); ++i) {
        const Json& e = (*enemy)[i];
        const std::string at = Where("EnemySpawnConfiguration", i);
        if (!e.is_object()) {
            return fail(at + ": expected an object");
        }
        auto field = [&e](const char* key) -> const Json* {
            const auto it = e.find(key);
            return it != e.end() ? &*it : nullptr;
        };
        UnitData* unit = nullptr;
        int unitLevel = 0;
        int weight = 0;
        float extra = 0.0f;
        if (!readUnit(field("Unit"), unit)) {
            return fail(at + "/Unit: not a unit of the catalogue");
        }
        // Unlike in a code, an empty entry needs these three numbers here as well, and Check then
        // insists that they are 0.
        if (!readInt(field("Level"), unitLevel) || !readInt(field("SpawnProbability"), weight) ||
            !readFloat(field("ExtraCooldownTime"), extra)) {
            return fail(at + ": expected Level, SpawnProbability and ExtraCooldownTime");
        }
        level.EnemySpawnConfiguration[i] =
            LevelData::UnitSpawnConfiguration(unit, unitLevel, weight, extra);
    }
    const Json* placed = member("PlacedCreativeItems");
    if (placed == nullptr || !placed->is_array()) {
        return fail("PlacedCreativeItems: expected an array");
    }
    // Check has the same limit, but testing it here avoids building a long list first.
    if (placed->size() > static_cast<std::size_t>(kMaxDecorations)) {
        return fail("PlacedCreativeItems: more than 150 decorations");
    }
    for (std::size_t i = 0; i < placed->size(); ++i) {
        const Json& p = (*placed)[i];
        const std::string at = Where("PlacedCreativeItems", i);
        int id = 0;
        float x = 0.0f;
        float y = 0.0f;
        auto field = [&p](const char* key) -> const Json* {
            // An item that isn't an object yields no fields, so it ends in the same error as one
            // with missing members.
            if (!p.is_object()) {
                return nullptr;
            }
            const auto it = p.find(key);
            return it != p.end() ? &*it : nullptr;
        };
        const Json* position = field("Position");
        // The order matters: the position must be known to be an array of two before its elements
        // are indexed.
        if (!readInt(field("ID"), id) || position == nullptr || !position->is_array() ||
            position->size() != 2 || !readFloat(&(*position)[0], x) ||
            !readFloat(&(*position)[1], y)) {
            return fail(at + ": expected an ID and a Position [x, y]");
        }
        level.PlacedCreativeItems.emplace_back(id, engine::Vec2{x, y});
    }
    // Positions aren't snapped on this path as they are in Capture, so 1.2345 is refused here.
    if (std::string problem = Check(level); !problem.empty()) {
        return fail(problem);
    }
    result.level = std::move(level);
    return result;
}
