/*
 * Puts a whole battle together in one pass: camera, hidden backgrounds, trigger borders, level
 * entity, HUD, then the spawner with its zone. Replay setup brackets the pass, because randomness
 * has to be set before the first entity exists, while attaching needs the finished level and the
 * HUD. The pieces meet through the level entity and the pointers handed over here. The bot and the
 * replays share one set of functions that act through the HUD.
 */
#include "scenes/battle/battle_scene.h"

#include "battle/battle_autoplay.h"
#include "battle/battle_content.h"
#include "battle/enemy_ai.h"
#include "battle/level_manager.h"
#include "battle/trigger_overlap_layer.h"
#include "battle/units_crossed_tracker.h"
#include "battle_ui/level_manager_ui.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/battle/battle_hud.h"
#include "scenes/battle/battle_roads.h"
#include "scenes/battle/battlefield_map.h"
#include "scenes/ui_kit.h"

#include <array>
#include <string>

namespace {

namespace kit = game::ui_kit;

// Art of each LevelMap value, in its order.
constexpr std::array<const char*, LevelData::kLevelMapCount> kMapArt = {
    "human_mountains", "orc_mountains", "dwarf_mountains", "dwarf_mountains_snow", "human_city",
    "orc_camp",        "arena",         "human_castle",    "human_forest",         "dwarf_castle",
};

// The borders and the zone reach over every lane whatever the layout.
constexpr float kBorderHeight = 15.0f;

// Builds one hidden background per entry of kMapArt, all under one parent. The loop keeps the
// table's order, so index i of the result is the map for LevelMap value i; a new value needs its
// art at the same place in the table.
std::vector<engine::Ref<engine::Entity>> MakeMaps(engine::World& world, const char* group) {
    engine::Entity* parent = world.CreateEntity(group);
    std::vector<engine::Ref<engine::Entity>> maps;
    for (const char* art : kMapArt) {
        engine::Entity* map = world.CreateEntity(art, parent);
        // Hidden before BattlefieldMap is added: Art is set only after AddComponent returns, and
        // the drawing work is meant for the first time a map is shown.
        map->SetActive(false);
        // One unit behind the field's z of 0, so 11 units from the camera at z -10; the sorting
        // order of -100 puts it under sprites with a higher order.
        map->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        map->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(-100);
        map->AddComponent<BattlefieldMap>()->Art = art;
        maps.emplace_back(map);
    }
    return maps;
}

// layer is where the trigger itself sits, targetLayer the one its overlap component looks for. The
// player's border, for example, is on "Border" and targets "Enemy". No position is set here.
engine::Entity* MakeTrigger(engine::World& world, const char* name, const char* layer,
                            const char* targetLayer, float width) {
    engine::Entity* e = world.CreateEntity(name);
    e->SetLayer(world.NameToLayer(layer));
    auto* box = e->AddComponent<engine::BoxCollider2D>();
    box->SetSize({width, kBorderHeight});
    box->SetIsTrigger(true);
    e->AddComponent<TriggerOverlapLayer>()->SetTargetLayerMask(world.GetMask({targetLayer}));
    return e;
}

// "Watch replay" in a corner of the victory and defeat screens: plays the
// battle just decided again, from its start.
void AddWatchReplayButton(engine::World& world, const std::shared_ptr<BattleReplays>& replays,
                          const char* popup, engine::Vec2 centre) {
    engine::Entity* root = world.FindEntity(popup, true);
    if (root == nullptr) {
        return;
    }
    // The button's handler holds only a weak pointer, so it does not keep the replays alive; it is
    // locked again on each tap.
    std::weak_ptr<BattleReplays> weak = replays;
    kit::IconButton(root, "Replay", {0.5f, 0.5f}, centre, 96.0f, kit::palette::kBlue, "play",
                    [weak] {
                        const std::shared_ptr<BattleReplays> r = weak.lock();
                        GameManager* game = GameManager::Instance;
                        if (r == nullptr || game == nullptr || !r->LastFinished()) {
                            return;
                        }
                        r->Watch(*r->LastFinished());
                        if (r->SelectQueued(*game)) {
                            // The decided battle may have left another time scale, such as double
                            // speed, so it goes back to 1 before the scene loads.
                            game->GetWorld().GetTime().SetTimeScale(1.0f);
                            game->LoadScene(GameManager::kBattleScene);
                        }
                    });
    // The caption hangs on the button itself, found by the name given above, and so moves with it.
    // Its offset of 72 is beyond the button's half height of 48.
    engine::Entity* button = root->FindChild("Replay");
    engine::ui::RectTransform* caption =
        kit::Rect(button, "Caption", {0.5f, 0.5f}, {0.0f, -72.0f}, {240.0f, 40.0f});
    kit::LocalizedLabel(&caption->GetEntity(), "Text", "Level", "watchReplay", 26.0f,
                        kit::palette::kWoodDark, true);
}

}  // namespace

// The options are independent except that QuitAfterBattle takes effect only together with Record,
// since the monitor that holds it is created only then.
void BuildBattleScene(engine::World& world, const BattleSceneOptions& options) {
    // Before anything of the battle exists: a replay sets the randomness here.
    if (options.Replays != nullptr) {
        options.Replays->BeginBattle(world);
    }
    engine::Entity* camera = world.CreateEntity("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    camera->AddComponent<engine::Camera>();

    auto maps = MakeMaps(world, "Battlefields");
    auto creativeMaps = MakeMaps(world, "CreativeBattlefields");

    // The player's border takes enemy units, the enemy's border player units.
    engine::Entity* playerBorder = MakeTrigger(world, "PlayerBorder", "Border", "Enemy", 1.0f);
    engine::Entity* enemyBorder = MakeTrigger(world, "EnemyBorder", "Border", "Player", 1.0f);

    engine::Entity* level = world.CreateEntity("Level");
    auto* tracker = level->AddComponent<UnitsCrossedTracker>();
    tracker->SetBorders(playerBorder->GetComponent<engine::BoxCollider2D>(),
                        enemyBorder->GetComponent<engine::BoxCollider2D>());
    auto* levelManager = level->AddComponent<LevelManager>();
    // Both vectors are moved from and must not be used after this; the level controller holds the
    // references from here on.
    levelManager->SetLevelMaps(std::move(maps), std::move(creativeMaps));
    levelManager->MortarStrike = FindBattleTemplate(world, "cannon_shot");
    level->AddComponent<BattleRoads>();
    // Built after the tracker, the controller and the roads are on the level entity it is given.
    // The returned pointer is what the functions below act through.
    LevelManagerUI* hud = BuildBattleHud(world, *level);
    if (options.Record) {
        auto* monitor = level->AddComponent<BattleRunMonitor>();
        monitor->Record = options.Record;
        monitor->QuitAfterBattle = options.QuitAfterBattle;
    }

    // Its size and place follow the screen on the spawner's start. It covers
    // half the field, and physics tests every shape inside a trigger each
    // step: on a layer of its own it meets only the player units it counts.
    engine::Entity* zone = MakeTrigger(world, "ResponseZone", "ResponseZone", "Player", 1.0f);
    engine::Entity* spawner = world.CreateEntity("EnemySpawner");
    // The spawner gets the zone's overlap component, not its entity. The zone's width of 1 is
    // provisional until the spawner starts.
    spawner->AddComponent<EnemyAI>()->SetResponseBorder(zone->GetComponent<TriggerOverlapLayer>());

    // The bot and replays play through the HUD, as a person would.
    engine::Ref<LevelManagerUI> ui(hud);
    // Each function below keeps its own copy of the HUD reference and tests it on every call, so a
    // call made once the HUD is gone does nothing.
    BattleAutoplay::Hands hands;
    hands.SendUnit = [ui](int unit, int lane) {
        LevelManager* level = LevelManager::Instance;
        if (!ui || level == nullptr) {
            return;
        }
        // A second tap on an already chosen unit would drop the choice.
        if (level->SelectedUnit == nullptr || level->SelectedUnit != level->GetUnit(unit)) {
            // Without the separate null test, no selection and a GetUnit that returns null would
            // compare equal, and this tap would be skipped.
            ui->ButtonUnitClicked(unit);
        }
        ui->ButtonLaneClicked(lane);
    };
    hands.FireSpecialAttack = [ui](int attack) {
        if (ui) {
            ui->ButtonSpecialAttackClicked(attack);
        }
    };
    hands.ItemPlaced = [ui](int item) {
        if (ui) {
            ui->PlaceableItemPlacedElsewhere(item);
        }
    };
    // The bot also runs when the queued battle was itself played by the bot, even if the option is
    // off.
    const bool autoplay =
        options.Autoplay || (options.Replays != nullptr && options.Replays->QueuedAutoplay());
    if (autoplay) {
        // Copied, not moved, because AttachToLevel below is given the same functions.
        world.CreateEntity("Autoplay")->AddComponent<BattleAutoplay>()->hands = hands;
    }
    if (options.Replays != nullptr) {
        options.Replays->AttachToLevel(*level, hands, autoplay);
        AddWatchReplayButton(world, options.Replays, "Popup/Victory", {400.0f, 300.0f});
        AddWatchReplayButton(world, options.Replays, "Popup/Defeat", {370.0f, 230.0f});
    }
}
