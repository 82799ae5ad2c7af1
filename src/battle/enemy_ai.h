// The opponent of every battle. It sees one thing: how many player units are
// inside a response zone over the enemy's half of the screen, per lane. It
// picks the next unit by weighted chance from the level's spawn
// configuration, waits that unit's cooldown (scaled time, so it pauses with
// the battle), then sends it into the lane holding the most player units in
// the zone, or a random lane when the zone is empty. On a scene entity; the
// zone is a trigger entity with a TriggerOverlapLayer on the player's layer.
#pragma once

#include "core/level_data.h"
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <vector>

namespace engine {
class Entity;
class Random;
}  // namespace engine

class LevelManager;
class TriggerOverlapLayer;

class EnemyAI final : public engine::Component {
public:
    // Scene wiring: the response zone.
    void SetResponseBorder(TriggerOverlapLayer* responseBorder);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Listener of LevelManager::OnSpawnPositionsSet: keeps the points and
    // starts sending units.
    void SetSpawnPosition(const std::vector<engine::Vec2>& enemySpawnPositions);
    engine::Routine SpawnUnits();

    // Player units now in the zone, per lane of their spawning.
    const std::vector<int>& LanesPlayerUnitsAmount() const { return _lanesPlayerUnitsAmount; }
    const std::vector<engine::Vec2>& SpawnPoints() const { return _spawnPoints; }

    // The lane for the next unit: the lowest of the busiest lanes, or a
    // random one while no lane holds a player unit.
    static int ChooseLane(const std::vector<int>& counts, int lanes, engine::Random& random);
    // Seconds to wait before sending entry: its unit's cooldown times the
    // creative multiplier (1 outside creative levels) plus its extra time.
    static float SpawnWait(const LevelData::UnitSpawnConfiguration& entry, float multiplier);

private:
    void _responseTriggerOverlapLayer_OnTriggerEntered(engine::Entity& entity);
    void _responseTriggerOverlapLayer_OnTriggerExited(engine::Entity& entity);
    float CooldownMultiplier() const;

    engine::Ref<LevelManager> _levelManager;
    std::vector<engine::Vec2> _spawnPoints;
    std::vector<int> _lanesPlayerUnitsAmount;
    engine::Ref<TriggerOverlapLayer> _responseBorder;

    // Who is counted in which lane, so a leave undoes exactly its enter.
    struct Counted {
        engine::Ref<engine::Entity> entity;
        int lane;
    };
    std::vector<Counted> _counted;
    engine::RoutineHandle _spawning;
    engine::Subscription _spawnPositionsSubscription;
    engine::Subscription _enteredSubscription;
    engine::Subscription _exitedSubscription;
};
