// Share codes of creative levels over the shipped catalogue: a level comes
// back exactly from its code and from its JSON; any damage to a code, a code
// from a newer game and a level out of range are refused with a reason.
#include "creative/creative_share_code.h"

#include "core/catalogue_loader.h"
#include "core/faction_data.h"
#include "core/unit_data.h"
#include "platform/storage/json_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns creative levels into share codes and JSON, reads them back and checks what is refused.
// FullLevel supplies a level with all its slots filled, Make encodes it and fails the test on any
// problem, and ExpectSame compares two levels field by field. The tests for refusals spoil one
// thing at a time in a level, its code or its JSON. FromBase64, ToBase64 and Crc32 rebuild the
// framing apart from the codec, which lets one test change a byte and still supply a checksum that
// fits.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The code's framing, written out independently: base64url without padding
// around the bytes, a CRC-32 (reflected, 0xEDB88320) at the end.
std::vector<std::uint8_t> FromBase64(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        // A character's position in the alphabet is its 6-bit value, from 0 for A to 63 for the
        // underscore. The text must hold no other characters, which is true of what Make returns.
        bits = (bits << 6) | static_cast<std::uint32_t>(kAlphabet.find(c));
        count += 6;
        // A byte leaves as soon as 8 bits are waiting. Two characters bring 12 bits, so one byte
        // goes out and 4 bits stay for the next. Bits left over at the end are filling and are
        // dropped.
        if (count >= 8) {
            count -= 8;
            // Bits already used stay above the wanted ones, and the cast to 8 bits cuts them off.
            out.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    return out;
}

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::uint8_t b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        // Needs a loop because the left-over bits add up: the first two bytes give one character
        // each, and the third finds 12 bits waiting and gives two.
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 0x3F];
        }
    }
    if (count > 0) {
        // The last bits are moved up to fill a whole character. A single byte leaves 2 bits, which
        // are shifted by 4, so the low bits are zero.
        out += kAlphabet[(bits << (6 - count)) & 0x3F];
    }
    return out;
}

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) {
            // Takes one bit a round, the lowest first. The polynomial is mixed in only when the
            // bit shifted out was 1.
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    // Starting from all ones and inverting at the end belong to this form of the checksum. Without
    // either of them the result would not match the codec's.
    return ~crc;
}

class ShareCode : public ::testing::Test {
protected:
    ShareCode()
        : loaded(CatalogueLoader::Load(std::string(GAME_CONTENT_DIR) + "/catalogue")),
          codec(loaded.Catalogue->Factions,
                static_cast<int>(loaded.Catalogue->CreativeLevel->CreativeItemDB().size())) {}

    UnitData* Unit(std::size_t faction, std::size_t unit) {
        return loaded.Catalogue->Factions[faction]->Units()[unit];
    }

    // Two full teams and ten decorations, one at each edge of the field.
    CreativeShareCode::Level FullLevel() {
        CreativeShareCode::Level level;
        level.Map = LevelData::LevelMap::DwarfCastle;
        level.Lanes = 5;
        level.UnitsCrossedToWin = 999;
        level.EnemyLevel = 10;
        level.EnemyCreativeCooldownTimeMultiplier = 0.0f;
        level.PlayerCreativeCooldownTimeMultiplier = 1.5f;
        for (std::size_t i = 0; i < 5; ++i) {
            // The player's team comes from the first faction and the enemy's from the second, with
            // five units each.
            level.PlayerUnits[i] = Unit(0, i);
            level.EnemySpawnConfiguration[i] =
                LevelData::UnitSpawnConfiguration(Unit(1, i), 10, 20, 1.0f);
        }
        for (int i = 0; i < 10; ++i) {
            // Identifiers run from 16, the highest allowed, down to 7. x goes from -11.11 in steps
            // of 2.47 to 11.12, and y switches between the lower and upper edge. x is counted in
            // whole hundredths and divided once, so no rounding error builds up over the steps.
            level.PlacedCreativeItems.emplace_back(
                16 - i, engine::Vec2{static_cast<float>(-1111 + 247 * i) / 100.0f,
                                     i % 2 == 0 ? -5.95f : 2.25f});
        }
        return level;
    }

    std::string Make(const CreativeShareCode::Level& level) {
        std::string problem;
        std::string code = codec.Make(level, problem);
        // Does not end the test, so a level that is refused comes back as whatever text the codec
        // gave, with the reason in the failure.
        EXPECT_TRUE(problem.empty()) << problem;
        return code;
    }

    // Floats are compared with EXPECT_EQ on purpose: a level has to come back exactly, not just
    // nearly.
    static void ExpectSame(const CreativeShareCode::Level& a, const CreativeShareCode::Level& b) {
        EXPECT_EQ(a.Map, b.Map);
        EXPECT_EQ(a.Lanes, b.Lanes);
        EXPECT_EQ(a.UnitsCrossedToWin, b.UnitsCrossedToWin);
        EXPECT_EQ(a.EnemyLevel, b.EnemyLevel);
        EXPECT_EQ(a.EnemyCreativeCooldownTimeMultiplier, b.EnemyCreativeCooldownTimeMultiplier);
        EXPECT_EQ(a.PlayerCreativeCooldownTimeMultiplier, b.PlayerCreativeCooldownTimeMultiplier);
        EXPECT_EQ(a.PlayerUnits, b.PlayerUnits);
        for (std::size_t i = 0; i < a.EnemySpawnConfiguration.size(); ++i) {
            const auto& x = a.EnemySpawnConfiguration[i];
            const auto& y = b.EnemySpawnConfiguration[i];
            EXPECT_EQ(x.UnitData(), y.UnitData()) << i;
            EXPECT_EQ(x.Level(), y.Level()) << i;
            EXPECT_EQ(x.SpawnProbability(), y.SpawnProbability()) << i;
            EXPECT_EQ(x.ExtraCooldownTime(), y.ExtraCooldownTime()) << i;
        }
        // The loop below indexes both lists by the length of the first. A failed assertion leaves
        // only this helper, and the calling test goes on.
        ASSERT_EQ(a.PlacedCreativeItems.size(), b.PlacedCreativeItems.size());
        for (std::size_t i = 0; i < a.PlacedCreativeItems.size(); ++i) {
            EXPECT_EQ(a.PlacedCreativeItems[i].ID, b.PlacedCreativeItems[i].ID) << i;
            EXPECT_EQ(a.PlacedCreativeItems[i].Position, b.PlacedCreativeItems[i].Position) << i;
        }
    }

    // Must stay declared before codec: members are initialised in the order of their declaration,
    // and codec is built from this catalogue.
    CatalogueLoadResult loaded;
    CreativeShareCode codec;
};

TEST_F(ShareCode, LevelComesBackExactlyFromItsCodeAndItsJson) {
    const CreativeShareCode::Level level = FullLevel();
    const std::string code = Make(level);
    // Short enough to paste into a chat: ten decorations and two full teams.
    EXPECT_LE(code.size(), 125u) << code;
    EXPECT_EQ(
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);

    const CreativeShareCode::ReadResult read = codec.Read(code);
    ASSERT_TRUE(read.Ok()) << read.reason;
    ExpectSame(level, read.level);

    const CreativeShareCode::ReadResult fromJson = codec.FromJson(codec.ToJson(level));
    ASSERT_TRUE(fromJson.Ok()) << fromJson.reason;
    ExpectSame(level, fromJson.level);
    // The level read from JSON gives the same text again, so equal levels have equal codes.
    EXPECT_EQ(Make(fromJson.level), code);
}

TEST_F(ShareCode, EmptyLevelHasACodeToo) {
    // A level as constructed, with nothing set. Its empty slots and missing decorations must
    // survive the round trip too.
    CreativeShareCode::Level empty;
    const CreativeShareCode::ReadResult read = codec.Read(Make(empty));
    ASSERT_TRUE(read.Ok()) << read.reason;
    ExpectSame(empty, read.level);
}

TEST_F(ShareCode, EveryChangedCharacterAndEveryTruncationIsRefused) {
    const std::string code = Make(FullLevel());
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (std::size_t at = 0; at < code.size(); ++at) {
        // Besides the alphabet this tries characters from outside it, such as padding signs and a
        // space. A space at either end is trimmed and so acts like a cut code, which must be
        // refused as well.
        for (char c : alphabet + "+/=. ") {
            // Putting the same character back would leave the code undamaged.
            if (c == code[at]) {
                continue;
            }
            std::string changed = code;
            changed[at] = c;
            const auto read = codec.Read(changed);
            // Holds for the last character too: if some of its bits are only filling, a change in
            // those has to be refused although the bytes stay the same.
            ASSERT_FALSE(read.Ok()) << "position " << at << " as " << c;
            EXPECT_FALSE(read.reason.empty());
            // A refused code hands back no half-read level.
            EXPECT_TRUE(read.level.PlacedCreativeItems.empty());
        }
    }
    // Runs from the empty text up to a code that lacks just its last character.
    for (std::size_t length = 0; length < code.size(); ++length) {
        EXPECT_FALSE(codec.Read(code.substr(0, length)).Ok()) << "cut to " << length;
    }
}

TEST_F(ShareCode, PastedSpacesAroundTheCodeDoNotMatter) {
    const std::string code = Make(FullLevel());
    EXPECT_TRUE(codec.Read("  " + code + "\n").Ok());
}

TEST_F(ShareCode, CodeOfANewerGameIsRefusedWithItsOwnReason) {
    // Our code with the next version in its first byte and a checksum that
    // fits: only the version can refuse it.
    std::vector<std::uint8_t> bytes = FromBase64(Make(FullLevel()));
    // The last four bytes are the checksum, so there has to be something in front of them.
    ASSERT_GT(bytes.size(), 4u);
    bytes[0] = CreativeShareCode::kVersion + 1;
    bytes.resize(bytes.size() - 4);
    // Computed after the version was changed and the old checksum cut off, since it covers all the
    // bytes that remain.
    const std::uint32_t crc = Crc32(bytes);
    for (int k = 0; k < 4; ++k) {
        // The lowest byte goes first, with shifts of 0, 8, 16 and 24.
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    }
    const auto read = codec.Read(ToBase64(bytes));
    EXPECT_EQ(read.error, CreativeShareCode::Error::NewerVersion);
    EXPECT_NE(read.reason.find("newer version"), std::string::npos) << read.reason;

    // This text uses only characters of the alphabet, so it cannot be refused for its characters
    // alone.
    EXPECT_EQ(codec.Read("hello-world").error, CreativeShareCode::Error::NotACode);
    EXPECT_EQ(codec.Read("").error, CreativeShareCode::Error::NotACode);
    EXPECT_EQ(codec.Read(std::string(5000, 'A')).error, CreativeShareCode::Error::NotACode);
}

TEST_F(ShareCode, LevelsOutOfRangeHaveNoCode) {
    struct Case {
        const char* name;
        // Changes one thing in a level that is otherwise legal.
        void (*spoil)(CreativeShareCode::Level&);
    };
    const Case cases[] = {
        {"no lanes", [](CreativeShareCode::Level& l) { l.Lanes = 0; }},
        {"six lanes", [](CreativeShareCode::Level& l) { l.Lanes = 6; }},
        {"no score", [](CreativeShareCode::Level& l) { l.UnitsCrossedToWin = 0; }},
        {"enemy level 11", [](CreativeShareCode::Level& l) { l.EnemyLevel = 11; }},
        {"cooldown x3",
         [](CreativeShareCode::Level& l) { l.PlayerCreativeCooldownTimeMultiplier = 3.0f; }},
        {"negative cooldown",
         [](CreativeShareCode::Level& l) { l.EnemyCreativeCooldownTimeMultiplier = -0.5f; }},
        {"unit twice", [](CreativeShareCode::Level& l) { l.PlayerUnits[4] = l.PlayerUnits[0]; }},
        {"unknown decoration",
         [](CreativeShareCode::Level& l) { l.PlacedCreativeItems[0].ID = 17; }},
        {"decoration below the field",
         [](CreativeShareCode::Level& l) { l.PlacedCreativeItems[0].Position.y = -6.0f; }},
        {"too many decorations",
         [](CreativeShareCode::Level& l) {
             // One more than the limit, all with the same identifier and place, so that their
             // number is what differs from a legal level.
             l.PlacedCreativeItems.assign(CreativeShareCode::kMaxDecorations + 1,
                                          CreativeLevelData::PlacedCreativeItem(0, {0.0f, 0.0f}));
         }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the damage of one does not reach the next.
        CreativeShareCode::Level level = FullLevel();
        c.spoil(level);
        std::string problem;
        // A refusal by Make is an empty text together with a filled-in problem, and both halves
        // are checked.
        EXPECT_TRUE(codec.Make(level, problem).empty()) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
        // ToJson writes the spoiled level as it is. The limits are applied when the JSON is read,
        // so a file edited by hand meets the same rules.
        EXPECT_FALSE(codec.FromJson(codec.ToJson(level)).Ok()) << c.name;
    }
}

TEST_F(ShareCode, JsonThatIsNotALevelIsRefused) {
    const nlohmann::ordered_json good = codec.ToJson(FullLevel());
    struct Case {
        const char* name;
        // The JSON pointer path of the value to replace, such as /PlayerUnits/0 for the first
        // player slot.
        const char* pointer;
        nlohmann::ordered_json value;
    };
    // The values are well-formed JSON, so it is their type, length or meaning that has to be
    // refused. In the last case an entry without a unit carries a weight of 5, which an empty slot
    // may not have.
    const Case cases[] = {
        {"unknown map", "/Map", "Moon"},
        {"lanes as text", "/Lanes", "three"},
        {"unknown unit", "/PlayerUnits/0", "Dragon"},
        {"four player slots", "/PlayerUnits",
         nlohmann::ordered_json::array({nullptr, nullptr, nullptr, nullptr})},
        {"position of one number", "/PlacedCreativeItems/0/Position",
         nlohmann::ordered_json::array({1.0})},
        {"empty enemy entry with a weight", "/EnemySpawnConfiguration/0",
         nlohmann::ordered_json{
             {"Unit", nullptr}, {"Level", 0}, {"SpawnProbability", 5}, {"ExtraCooldownTime", 0.0}}},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json spoiled = good;
        // Replaces the value at that path in a copy, so the good JSON is there for the next case.
        spoiled[nlohmann::ordered_json::json_pointer(c.pointer)] = c.value;
        const auto read = codec.FromJson(spoiled);
        EXPECT_FALSE(read.Ok()) << c.name;
        EXPECT_FALSE(read.reason.empty()) << c.name;
    }
    // JSON whose outermost value is not an object has to end in a refusal too and not in an
    // exception.
    EXPECT_FALSE(codec.FromJson(nlohmann::ordered_json::array()).Ok());
}

}  // namespace
