// A battle as the battle scene wires it, minus the art: the game state on
// the real catalogue, the level entity with the level controller and the
// win tracker, both borders, the enemy spawner with its response zone, and
// recorders for saves and level analytics. Tests choose the level, build,
// lay the lanes out and run simulated seconds; runners are bare bodies a
// test drops onto a border.
#pragma once

#include "battle/enemy_ai.h"
#include "battle/lane_layout.h"
#include "battle/level_manager.h"
#include "battle/trigger_overlap_layer.h"
#include "battle/units_crossed_tracker.h"
#include "battle_fixture.h"
#include "core/game_manager.h"
#include "core/level_analytics_events.h"
#include "core/save_requester.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <string>
#include <vector>

namespace battle_test {

class RecordingSaver final : public SaveRequester {
public:
    void Save() override { ++saves; }
    int saves = 0;
};

class RecordingLevelAnalytics final : public LevelAnalyticsEvents {
public:
    void LevelCompletedFirstTimeEvent(std::string_view levelName, int stars,
                                      std::string_view length, int, int) override {
        events.push_back("levelCompletedFirstTime " + std::string(levelName) + " " +
                         std::to_string(stars));
        lengths.emplace_back(length);
    }
    void LevelCompletedNotFirstTimeEvent(std::string_view levelName, std::string_view length, int,
                                         int) override {
        events.push_back("levelCompletedNotFirstTime " + std::string(levelName));
        lengths.emplace_back(length);
    }
    void LevelLostNotCompletedEvent(std::string_view levelName, int, int) override {
        events.push_back("levelLostNotCompleted " + std::string(levelName));
    }
    void LevelRestartedNotCompletedEvent(std::string_view levelName, int, int) override {
        events.push_back("levelRestartedNotCompleted " + std::string(levelName));
    }
    std::vector<std::string> events;
    std::vector<std::string> lengths;
};

class LevelFixture : public ::testing::Test, public BattleWorld {
protected:
    explicit LevelFixture(std::uint64_t seed = 1) : BattleWorld(false, seed) {
        engine::Entity* managers = World().CreateEntity("Managers");
        game = managers->AddComponent<GameManager>();
        game->WireContent(*catalogue);
        World().SetService<SaveRequester>(&saver);
        World().SetService<LevelAnalyticsEvents>(&analytics);
        // The screen's right edge through the camera at 1920 x 1080.
        w = camera->ScreenToWorldPoint({1920.0f, 1080.0f, 0.0f}).x;
    }

    FactionData& Faction(int f) { return *catalogue->Factions[static_cast<std::size_t>(f)]; }
    FactionLevelData& Level(int f, int l) {
        return *Faction(f).Levels()[static_cast<std::size_t>(l)];
    }

    void SelectFactionLevel(int f, int l) {
        game->SelectFaction(&Faction(f));
        game->SelectFactionLevel(&Level(f, l));
    }

    // The battle's entities, wired as the battle scene wires them.
    void Build(bool withEnemy = true) {
        engine::World::ConstructionScope scope(World());
        playerBorder = Trigger("PlayerBorder", "Border", "Enemy");
        enemyBorder = Trigger("EnemyBorder", "Border", "Player");
        engine::Entity* levelEntity = World().CreateEntity("Level");
        tracker = levelEntity->AddComponent<UnitsCrossedTracker>();
        tracker->SetBorders(playerBorder->GetComponent<engine::BoxCollider2D>(),
                            enemyBorder->GetComponent<engine::BoxCollider2D>());
        level = levelEntity->AddComponent<LevelManager>();
        listening.Add(tracker->OnBattleWon.Subscribe(
            [this](bool won) { happenings.push_back(won ? "won" : "lost"); }));
        listening.Add(tracker->OnUnitCrossedBorder.Subscribe([this](bool isPlayer, int total) {
            happenings.push_back((isPlayer ? "player " : "enemy ") + std::to_string(total));
        }));
        if (withEnemy) {
            zone = Trigger("ResponseZone", "ResponseZone", "Player");
            enemy = World().CreateEntity("EnemySpawner")->AddComponent<EnemyAI>();
            enemy->SetResponseBorder(zone->GetComponent<TriggerOverlapLayer>());
        }
    }

    // Starts the components and hands the lanes to the level controller.
    void LayOutLanes() {
        Step();
        level->SetSpawnPositions(LaneLayout::LaneCentres(level->SelectedLevelData->Lanes(), 10.0f));
    }

    // A bare body on a side's layer, dropped at x; it is seen on the next step.
    engine::Entity* Runner(const char* layer, float x, const char* tag = "Unit") {
        engine::Entity* e = World().CreateEntity(std::string("Runner") + layer);
        e->SetTag(tag);
        e->SetLayer(World().NameToLayer(layer));
        e->GetTransform().SetPosition({x, 0.0f, 0.0f});
        e->AddComponent<engine::Rigidbody2D>();
        e->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        return e;
    }
    void PlayerAcross() {
        Runner("Player", w + 1.0f);
        StepPhysics();
    }
    void EnemyAcross() {
        Runner("Enemy", -w - 1.0f);
        StepPhysics();
    }

    GameManager* game = nullptr;
    LevelManager* level = nullptr;
    UnitsCrossedTracker* tracker = nullptr;
    EnemyAI* enemy = nullptr;
    engine::Entity* playerBorder = nullptr;
    engine::Entity* enemyBorder = nullptr;
    engine::Entity* zone = nullptr;
    RecordingSaver saver;
    RecordingLevelAnalytics analytics;
    // What the tracker raised, in order: "won", "lost", "player 2", "enemy 1".
    std::vector<std::string> happenings;
    engine::SubscriptionSet listening;
    float w = 0.0f;

private:
    // On the layer the battle scene gives it, from the game's layer file.
    engine::Entity* Trigger(const char* name, const char* layer, const char* target) {
        engine::Entity* e = World().CreateEntity(name);
        e->SetLayer(World().NameToLayer(layer));
        auto* box = e->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1.0f, 15.0f});
        box->SetIsTrigger(true);
        e->AddComponent<TriggerOverlapLayer>()->SetTargetLayerMask(World().GetMask({target}));
        return e;
    }
};

}  // namespace battle_test
