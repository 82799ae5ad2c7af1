// Creative levels as short share codes and as JSON. A code is URL-safe text:
// base64url (no padding) of a version byte, the level's values in varints and
// a CRC-32 of all of it. Reading checks everything before anything is used:
// the text, the checksum, the version, then every value against its range
// and the catalogue, so a code from outside can neither index out of range
// nor make the game allocate without bound. Positions keep centimetres.
#pragma once

#include "core/creative_level_data.h"
#include "core/level_data.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FactionData;
class UnitData;

class CreativeShareCode final {
public:
    static constexpr std::uint8_t kVersion = 1;
    // Longest code read: room for kMaxDecorations with room to spare.
    static constexpr std::size_t kMaxCodeLength = 2048;
    static constexpr int kMaxDecorations = 150;
    static constexpr int kMinLanes = 1;
    static constexpr int kMaxLanes = 5;
    static constexpr int kMinUnitsCrossedToWin = 1;
    static constexpr int kMaxUnitsCrossedToWin = 999;
    static constexpr int kMinEnemyLevel = 1;
    static constexpr int kMaxEnemyLevel = 10;
    static constexpr float kMaxCooldownMultiplier = 2.0f;
    static constexpr int kMaxSpawnProbability = 100;
    static constexpr float kMaxExtraCooldownTime = 10.0f;
    // Decorations stand within this distance of the field's centre line,
    // wide enough for the widest phone.
    static constexpr float kMaxDecorationX = 15.0f;

    enum class Error : std::int32_t { None = 0, NotACode = 1, NewerVersion = 2, BadLevel = 3 };

    // Everything a code carries, by value, checked.
    struct Level {
        LevelData::LevelMap Map = LevelData::LevelMap::HumanMountains;
        int Lanes = 1;
        int UnitsCrossedToWin = 10;
        int EnemyLevel = 1;
        float EnemyCreativeCooldownTimeMultiplier = 1.0f;
        float PlayerCreativeCooldownTimeMultiplier = 1.0f;
        std::array<UnitData*, CreativeLevelData::kDeckSlots> PlayerUnits{};
        std::array<LevelData::UnitSpawnConfiguration, CreativeLevelData::kDeckSlots>
            EnemySpawnConfiguration{};
        std::vector<CreativeLevelData::PlacedCreativeItem> PlacedCreativeItems;
    };

    struct ReadResult {
        Error error = Error::None;
        std::string reason;  // for people; empty when ok
        Level level;
        bool Ok() const { return error == Error::None; }
    };

    // factions: the catalogue's, in order (a unit is coded by its place in it);
    // decorationCount: the size of CreativeItemDB.
    CreativeShareCode(const std::vector<FactionData*>& factions, int decorationCount);

    // The level's values, positions rounded to centimetres.
    Level Capture(const CreativeLevelData& level) const;
    // Writes a checked level into the sandbox level.
    static void Apply(const Level& level, CreativeLevelData& target);

    // Empty when the level breaks a range (the reason goes to problem).
    std::string Make(const Level& level, std::string& problem) const;
    ReadResult Read(std::string_view code) const;

    nlohmann::ordered_json ToJson(const Level& level) const;
    ReadResult FromJson(const nlohmann::ordered_json& json) const;

private:
    // Empty when every value is in range, else the reason.
    std::string Check(const Level& level) const;
    int UnitCode(const UnitData* unit) const;

    std::vector<UnitData*> _units;  // every unit of every faction, in catalogue order
    int _decorationCount = 0;
};
