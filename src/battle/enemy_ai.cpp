/*
 * Turns trigger events from the response zone into per-lane counts and uses those counts to steer
 * a spawning loop. The loop starts when the level manager announces the spawn points, which also
 * resets the counts, and it runs as a routine that draws an entry, waits, picks a lane and creates
 * the unit. The enter and exit handlers change the counts while the loop waits, so both sides
 * share _lanesPlayerUnitsAmount. The lane index ties everything together: it addresses the spawn
 * points, the counts and the unit's own LaneIndex.
 */
#include "battle/enemy_ai.h"

#include "battle/battle_content.h"
#include "battle/level_manager.h"
#include "battle/trigger_overlap_layer.h"
#include "battle/unit_base_manager.h"
#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"

#include <algorithm>

namespace {

constexpr const char* kUnitTag = "Unit";
constexpr float kSpawnJitter = 0.075f;
// Height of the response zone: every lane, whatever the layout.
constexpr float kZoneHeight = 15.0f;

}  // namespace

void EnemyAI::SetResponseBorder(TriggerOverlapLayer* responseBorder) {
    _responseBorder = responseBorder;
}

void EnemyAI::Awake() {
    _levelManager = GetWorld().FindFirst<LevelManager>(true);
}

// Uses what Awake found and the border set by then. SetResponseBorder does not subscribe by
// itself, so a border set later is not heard until the next enable.
void EnemyAI::OnEnable() {
    if (LevelManager* level = _levelManager.Get()) {
        _spawnPositionsSubscription = level->OnSpawnPositionsSet.Subscribe(
            [this](const std::vector<engine::Vec2>& points) { SetSpawnPosition(points); });
    }
    if (TriggerOverlapLayer* zone = _responseBorder.Get()) {
        _enteredSubscription = zone->OnTriggerEntered.Subscribe(
            [this](engine::Entity& e) { _responseTriggerOverlapLayer_OnTriggerEntered(e); });
        _exitedSubscription = zone->OnTriggerExited.Subscribe(
            [this](engine::Entity& e) { _responseTriggerOverlapLayer_OnTriggerExited(e); });
    }
}

void EnemyAI::Start() {
    TriggerOverlapLayer* zone = _responseBorder.Get();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (zone == nullptr || camera == nullptr) {
        return;
    }
    const engine::PixelSize size = camera->ScreenSize();
    // World x of the right screen edge. With the edge at 9, the zone is centred on 4.5 and 9 wide,
    // so it spans 0 to 9.
    const float w = camera
                        ->ScreenToWorldPoint(
                            {static_cast<float>(size.width), static_cast<float>(size.height), 0})
                        .x;
    // The enemy's half of the view: x from 0 to the right edge.
    zone->GetTransform().SetPosition({w * 0.5f, 0.0f, 0.0f});
    if (auto* box = zone->GetComponent<engine::BoxCollider2D>()) {
        box->SetSize({w, kZoneHeight});
    }
}

void EnemyAI::OnDisable() {
    _spawnPositionsSubscription.Reset();
    _enteredSubscription.Reset();
    _exitedSubscription.Reset();
}

void EnemyAI::SetSpawnPosition(const std::vector<engine::Vec2>& enemySpawnPositions) {
    _spawnPoints = enemySpawnPositions;
    // One count per spawn point, so a lane index valid for one list is valid for the other.
    _lanesPlayerUnitsAmount.assign(_spawnPoints.size(), 0);
    // Forgetting the old records matters: a unit counted before the reset then leaves without
    // pushing a fresh zero below zero.
    _counted.clear();
    // Laid out again: one spawning loop, not two.
    if (_spawning) {
        StopRoutine(_spawning);
    }
    _spawning = StartRoutine(SpawnUnits());
}

float EnemyAI::SpawnWait(const LevelData::UnitSpawnConfiguration& entry, float multiplier) {
    const float cooldown = entry.UnitData() != nullptr ? entry.UnitData()->CooldownTime() : 0.0f;
    // Clamped because extra time may be negative: a cooldown of 4 at multiplier 0.5 with -3 extra
    // gives -1, which becomes 0.
    return std::max(0.0f, cooldown * multiplier + entry.ExtraCooldownTime());
}

float EnemyAI::CooldownMultiplier() const {
    const GameManager* game = GameManager::Instance;
    if (game != nullptr && game->SelectedLevelType == GameManager::LevelType::CreativeLevel &&
        game->CreativeLevel != nullptr) {
        return game->CreativeLevel->EnemyCreativeCooldownTimeMultiplier;
    }
    return 1.0f;
}

int EnemyAI::ChooseLane(const std::vector<int>& counts, int lanes, engine::Random& random) {
    if (!counts.empty()) {
        // max_element returns the first of equal maxima, so counts {0, 2, 2} give lane 1, while
        // {0, 0} fall through to the random draw.
        const auto busiest = std::max_element(counts.begin(), counts.end());
        if (*busiest > 0) {
            return static_cast<int>(busiest - counts.begin());
        }
    }
    // Needs at least one lane; SpawnUnits ends early when there are no spawn points.
    return random.Range(0, lanes);
}

engine::Routine EnemyAI::SpawnUnits() {
    const LevelManager* level = _levelManager.Get();
    if (level == nullptr || level->SelectedLevelData == nullptr || _spawnPoints.empty()) {
        co_return;
    }
    // The entries that can be sent, and their weights as running totals: a
    // draw j in [0, total) picks the entry whose span holds j, which is the
    // same pick as a pool holding each entry's index weight times, without
    // building the pool.
    std::vector<LevelData::UnitSpawnConfiguration> entries;
    std::vector<long long> cumulative;
    // Summed in 64 bits so the total can be compared with the int limit before it is narrowed for
    // the draw.
    long long total = 0;
    for (const auto& entry : level->SelectedLevelData->EnemySpawnConfiguration()) {
        if (entry.SpawnProbability() < 1 || entry.UnitData() == nullptr) {
            continue;
        }
        entries.push_back(entry);
        total += entry.SpawnProbability();
        cumulative.push_back(total);
    }
    // Nothing can be sent: such a level sends no enemies at all.
    if (entries.empty() || total > 0x7FFFFFFF) {
        co_return;
    }
    while (true) {
        const int j = GetWorld().Rand().Range(0, static_cast<int>(total));
        // Finds the first running total above j. Weights 3, 1, 2 give totals 3, 4, 6: j = 0 to 2
        // picks entry 0, j = 3 picks entry 1, j = 4 or 5 picks entry 2.
        const auto pick =
            std::upper_bound(cumulative.begin(), cumulative.end(), static_cast<long long>(j)) -
            cumulative.begin();
        const LevelData::UnitSpawnConfiguration next = entries[static_cast<std::size_t>(pick)];
        // The multiplier is read anew for each unit, and the lane is chosen only after the wait,
        // so it reflects the units in the zone at the moment of sending.
        co_await engine::WaitSeconds{SpawnWait(next, CooldownMultiplier())};

        const int lane = ChooseLane(_lanesPlayerUnitsAmount, static_cast<int>(_spawnPoints.size()),
                                    GetWorld().Rand());
        const engine::Vec2 at = _spawnPoints[static_cast<std::size_t>(lane)];
        const float r = GetWorld().Rand().Range(-kSpawnJitter, kSpawnJitter);
        const engine::Template* tmpl = FindBattleTemplate(GetWorld(), next.UnitData()->Template());
        if (tmpl == nullptr) {
            engine::Log().error("Enemy AI: no template \"{}\"", next.UnitData()->Template());
            // The failed entry has used up its wait; the loop goes on with a new draw.
            continue;
        }
        engine::Entity* unit = engine::Instantiate(GetWorld(), *tmpl, {at.x, at.y + r, 0.0f});
        if (auto* manager = unit->GetComponent<UnitBaseManager>()) {
            manager->LaneIndex = lane;
            manager->PopulateData(false, next.Level());
        }
    }
}

void EnemyAI::_responseTriggerOverlapLayer_OnTriggerEntered(engine::Entity& entity) {
    if (!entity.CompareTag(kUnitTag)) {
        return;
    }
    const auto* unit = entity.GetComponent<UnitBaseManager>();
    // A lane outside the current layout is not counted, which keeps the index below within the
    // list.
    if (unit == nullptr || unit->LaneIndex < 0 ||
        unit->LaneIndex >= static_cast<int>(_lanesPlayerUnitsAmount.size())) {
        return;
    }
    ++_lanesPlayerUnitsAmount[static_cast<std::size_t>(unit->LaneIndex)];
    // Count and record are added together, and the lane is stored so the exit does not depend on
    // the unit's components.
    _counted.push_back({&entity, unit->LaneIndex});
}

void EnemyAI::_responseTriggerOverlapLayer_OnTriggerExited(engine::Entity& entity) {
    const engine::Ref<engine::Entity> ref(&entity);
    const auto it = std::find_if(_counted.begin(), _counted.end(),
                                 [&ref](const Counted& c) { return c.entity == ref; });
    // Entities that were filtered out on entering have no record, so their exit changes nothing.
    if (it == _counted.end()) {
        return;
    }
    --_lanesPlayerUnitsAmount[static_cast<std::size_t>(it->lane)];
    _counted.erase(it);
}
