// Base of every level: map, lanes, crossings to win and what the enemy may
// send. Its properties have setters because the creative setup edits the
// sandbox level in place.
#pragma once

#include "core/auto_resetting_asset.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UnitData;

class LevelData : public AutoResettingAsset {
public:
    enum class LevelMap : std::int32_t {
        HumanMountains = 0,
        OrcMountains = 1,
        DwarfMountains = 2,
        DwarfMountainsSnow = 3,
        HumanCity = 4,
        OrcCamp = 5,
        Arena = 6,
        HumanCastle = 7,
        HumanForest = 8,
        DwarfCastle = 9,
    };
    static constexpr int kLevelMapCount = 10;

    // One entry the enemy spawner may choose: a unit at a level, an integer
    // weight (0 or less: never chosen) and seconds added to its cooldown.
    class UnitSpawnConfiguration {
    public:
        UnitSpawnConfiguration() = default;
        UnitSpawnConfiguration(::UnitData* unitData, int level, int spawnProbability,
                               float extraCooldownTime)
            : _unitData(unitData),
              _level(level),
              _spawnProbability(spawnProbability),
              _extraCooldownTime(extraCooldownTime) {}

        ::UnitData* UnitData() const { return _unitData; }
        int Level() const { return _level; }
        int SpawnProbability() const { return _spawnProbability; }
        float ExtraCooldownTime() const { return _extraCooldownTime; }

    private:
        ::UnitData* _unitData = nullptr;
        int _level = 0;
        int _spawnProbability = 0;
        float _extraCooldownTime = 0.0f;
    };

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    LevelMap Map() const { return _map; }
    void SetMap(LevelMap map) { _map = map; }
    int Lanes() const { return _lanes; }
    void SetLanes(int lanes) { _lanes = lanes; }
    int UnitsCrossedToWin() const { return _unitsCrossedToWin; }
    void SetUnitsCrossedToWin(int count) { _unitsCrossedToWin = count; }
    const std::vector<UnitSpawnConfiguration>& EnemySpawnConfiguration() const {
        return _enemySpawnConfiguration;
    }
    void SetEnemySpawnConfiguration(std::vector<UnitSpawnConfiguration> configuration) {
        _enemySpawnConfiguration = std::move(configuration);
    }

protected:
    friend class CatalogueLoader;

    std::string _name;
    LevelMap _map = LevelMap::HumanMountains;
    int _lanes = 1;
    int _unitsCrossedToWin = 1;
    std::vector<UnitSpawnConfiguration> _enemySpawnConfiguration;
};
