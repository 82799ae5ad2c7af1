/*
 * Runs one battle around a lane-indexed list of spawn points. Awake claims Instance, takes the
 * chosen level from GameManager and picks up a pending boost; Start then hooks the win tracker and
 * shows the map, so it relies on what Awake stored. SetSpawnPositions fills _spawnPositions, and
 * until then every unit or item order is refused for want of a lane. Orders raise OnCommand before
 * they are checked, then go through Spawn. The tracker's result ends in
 * UnitsCrossedTracker_OnBattleWon, which stops time and, for a win, pays rewards and asks for a
 * save.
 */
#include "battle/level_manager.h"

#include "battle/battle_content.h"
#include "battle/health.h"
#include "battle/unit_base_manager.h"
#include "battle/units_crossed_tracker.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "core/creative_level_data.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/level_analytics_events.h"
#include "core/placeable_item_data.h"
#include "core/saturating.h"
#include "core/unit_data.h"
#include "monetisation/ad_manager.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

LevelManager* LevelManager::Instance = nullptr;

namespace {

// The random vertical offset of a spawned unit, so units of one lane do not
// draw exactly on top of each other.
constexpr float kSpawnJitter = 0.075f;

// Without a main camera the edge is 0, which puts the player's and the enemy's spawn points of a
// lane on the same spot.
float ScreenRightEdge(engine::World& world) {
    engine::Camera* camera = engine::Camera::Main(world);
    if (camera == nullptr) {
        return 0.0f;
    }
    const engine::PixelSize size = camera->ScreenSize();
    return camera
        ->ScreenToWorldPoint({static_cast<float>(size.width), static_cast<float>(size.height), 0})
        .x;
}

LevelAnalyticsEvents* Analytics(engine::World& world) {
    return world.GetService<LevelAnalyticsEvents>();
}

// A map value with no entry, or with an empty reference, shows nothing. A negative value is
// covered too, because the cast turns it into a huge index that fails the size test.
void Activate(const std::vector<engine::Ref<engine::Entity>>& maps, LevelData::LevelMap map) {
    const auto index = static_cast<std::size_t>(map);
    if (index < maps.size() && maps[index]) {
        maps[index]->SetActive(true);
    }
}

// PlayerUnits returns a reference, so its empty result needs static storage; a local vector would
// be gone before the caller read it.
const std::vector<UnitData*>& NoUnits() {
    static const std::vector<UnitData*> none;
    return none;
}

}  // namespace

// Start reads both lists once to show the map, so they have to be set before it runs.
void LevelManager::SetLevelMaps(std::vector<engine::Ref<engine::Entity>> levelMaps,
                                std::vector<engine::Ref<engine::Entity>> levelMapsCreative) {
    _levelMaps = std::move(levelMaps);
    _levelMapsCreative = std::move(levelMapsCreative);
}

void LevelManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        // A second controller in one scene: it goes, and does nothing else,
        // so it cannot take the first one's level-start boost.
        _isDuplicate = true;
        GetWorld().Destroy(this);
        return;
    }
    Instance = this;

    GameManager* game = GameManager::Instance;
    // With no GameManager, or with type None, SelectedLevelData is left as it was, and Start stops
    // early if that is null.
    if (game != nullptr) {
        switch (game->SelectedLevelType) {
            case GameManager::LevelType::CreativeLevel:
                SelectedLevelData = game->CreativeLevel;
                break;
            case GameManager::LevelType::ArenaLevel:
                SelectedLevelData = game->SelectedArenaLevel;
                break;
            case GameManager::LevelType::FactionLevel:
                SelectedLevelData = game->SelectedFactionLevel.FactionLevelData;
                break;
            case GameManager::LevelType::None:
                break;
        }
    }
    // One finger at a time for the rest of the run.
    if (auto* input = GetWorld().GetService<engine::Input>()) {
        input->SetMultiTouchEnabled(false);
    }
    // The leading :: is needed because the member of the same name hides the class inside
    // LevelManager.
    UnitsCrossedTracker = GetComponent<::UnitsCrossedTracker>();
    if (TakePendingLevelStartBoost()) {
        LevelStartBoostActivated = true;
    }
}

void LevelManager::Start() {
    // Subscribed before the level check below, so a decided battle still stops time when no level
    // was selected.
    if (UnitsCrossedTracker) {
        _battleWonSubscription = UnitsCrossedTracker->OnBattleWon.Subscribe(
            [this](bool won) { UnitsCrossedTracker_OnBattleWon(won); });
    }
    if (SelectedLevelData == nullptr) {
        engine::Log().error("Level Manager: no level selected");
        return;
    }
    GameManager* game = GameManager::Instance;
    if (game != nullptr && game->SelectedLevelType == GameManager::LevelType::CreativeLevel &&
        game->CreativeLevel != nullptr) {
        Activate(_levelMapsCreative, SelectedLevelData->Map());
        const CreativeLevelData& creative = *game->CreativeLevel;
        for (const auto& placed : creative.PlacedCreativeItems) {
            // The ID is used directly as an index into the item list: with 5 items, 0 to 4 are
            // accepted, while -1 and 5 are skipped with a warning and the remaining decorations
            // are still placed.
            if (placed.ID < 0 || placed.ID >= static_cast<int>(creative.CreativeItemDB().size())) {
                engine::Log().warn("Level Manager: no creative item {}", placed.ID);
                continue;
            }
            const auto& item = creative.CreativeItemDB()[static_cast<std::size_t>(placed.ID)];
            // Decorations sit at z 1, apart from units and items, which are spawned at z 0.
            engine::Entity* decoration =
                Spawn(item.Template, {placed.Position.x, placed.Position.y, 1.0f});
            // The editor drags decorations by this shape; in battle they are
            // scenery. Shapes on child entities stay.
            if (decoration != nullptr) {
                if (auto* shape = decoration->GetComponent<engine::Collider2D>()) {
                    shape->SetEnabled(false);
                }
            }
        }
    } else {
        Activate(_levelMaps, SelectedLevelData->Map());
    }
}

void LevelManager::OnDestroy() {
    // A duplicate is destroyed while the first controller lives on, so only the owner may clear
    // Instance.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Lays out both sides from one list of heights. With a right edge of 9, heights -2, 0, 2 and
// Lanes() of 2, the player gets (-9, -2) and (-9, 0) and the enemy (9, -2) and (9, 0). A negative
// lane count is raised to 0 before the cast, which would otherwise make it enormous.
void LevelManager::SetSpawnPositions(const std::vector<float>& yPositions) {
    if (_isDuplicate || SelectedLevelData == nullptr) {
        return;
    }
    // The player's side is this value negated, so it matches the left screen edge only while the
    // camera is centred on x 0.
    const float w = ScreenRightEdge(GetWorld());
    // A layout with fewer heights than lanes gets only the lanes it names.
    const std::size_t lanes = std::min(
        yPositions.size(), static_cast<std::size_t>(std::max(0, SelectedLevelData->Lanes())));
    std::vector<engine::Vec2> enemy;
    // Clearing first lets a repeated call replace the lanes instead of adding to them.
    _spawnPositions.clear();
    for (std::size_t i = 0; i < lanes; ++i) {
        _spawnPositions.push_back({-w, yPositions[i]});
        enemy.push_back({w, yPositions[i]});
    }
    // Raised last, so a listener that reads SpawnPositions() already finds the new player points.
    OnSpawnPositionsSet.Raise(enemy);
}

const std::vector<UnitData*>& LevelManager::PlayerUnits() const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return NoUnits();
    }
    switch (game->SelectedLevelType) {
        case GameManager::LevelType::FactionLevel:
            return game->PlayerFaction != nullptr ? game->PlayerFaction->Units() : NoUnits();
        case GameManager::LevelType::ArenaLevel:
            return game->SelectedArenaLevel != nullptr ? game->SelectedArenaLevel->PlayerUnits
                                                       : NoUnits();
        // Type None lands here as well as CreativeLevel, and gets an empty list when no creative
        // level is set.
        default:
            return game->CreativeLevel != nullptr ? game->CreativeLevel->PlayerUnits : NoUnits();
    }
}

// An index outside the list clears the selection, since GetUnit answers it with null.
void LevelManager::SelectUnit(int index) {
    SelectedUnit = GetUnit(index);
}

// Null means either an index out of range or an empty slot; callers cannot tell the two apart.
UnitData* LevelManager::GetUnit(int index) const {
    const auto& units = PlayerUnits();
    return index >= 0 && index < static_cast<int>(units.size())
               ? units[static_cast<std::size_t>(index)]
               : nullptr;
}

// Compares pointers and reports the first match, so a unit in slots 1 and 3 gives 1. A null unit
// is looked up the same way: it gives the first empty slot, or -1 if there is none.
int LevelManager::GetUnitIndex(const UnitData* unit) const {
    const auto& units = PlayerUnits();
    const auto it = std::find(units.begin(), units.end(), unit);
    return it == units.end() ? -1 : static_cast<int>(it - units.begin());
}

// Returns null after logging when the template is unknown. Callers test for that before they
// count, charge or announce anything.
engine::Entity* LevelManager::Spawn(const std::string& templateName, engine::Vec3 position) {
    const engine::Template* tmpl = FindBattleTemplate(GetWorld(), templateName);
    if (tmpl == nullptr) {
        engine::Log().error("Level Manager: no template \"{}\"", templateName);
        return nullptr;
    }
    return engine::Instantiate(GetWorld(), *tmpl, position);
}

// The index here is the lane, not the unit's place in the list; the unit's own index is looked up
// for the command. Charge also comes through here, so it raises one Unit command per lane.
void LevelManager::SpawnUnit(int index, UnitData* unit) {
    // Raised ahead of the checks, so listeners hear of a refused order too.
    OnCommand.Raise(BattleCommand{0, BattleCommand::Kind::Unit, GetUnitIndex(unit), index});
    if (unit == nullptr) {
        engine::Log().error("Unit is null");
        return;
    }
    if (index < 0 || index >= static_cast<int>(_spawnPositions.size())) {
        engine::Log().error("Level Manager: no lane {} to spawn into", index);
        return;
    }
    const engine::Vec2 at = _spawnPositions[static_cast<std::size_t>(index)];
    // A lane at y 1.5 yields units between about 1.425 and 1.575; only the drawn height varies,
    // and LaneIndex stays exact.
    const float r = GetWorld().Rand().Range(-kSpawnJitter, kSpawnJitter);
    engine::Entity* entity = Spawn(unit->Template(), {at.x, at.y + r, 0.0f});
    if (entity == nullptr) {
        return;
    }
    if (auto* manager = entity->GetComponent<UnitBaseManager>()) {
        manager->LaneIndex = index;
        manager->PopulateData(true, unit->Level);
    }
    // Reached only when an entity was created; each refusal above returns without raising it.
    OnPlayerUnitSpawned.Raise(index);
}

int LevelManager::GetPlaceableItemIndex(const PlaceableItemData* item) const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return -1;
    }
    const auto it = std::find(game->PlaceableItems.begin(), game->PlaceableItems.end(), item);
    return it == game->PlaceableItems.end() ? -1
                                            : static_cast<int>(it - game->PlaceableItems.begin());
}

// Turns the pointer's screen position into a world x and hands over to SpawnPlaceableItemAt, so
// both entry points share its checks and command. Without a camera or input service the item goes
// to x 0.
void LevelManager::SpawnPlaceableItem(int index) {
    float x = 0.0f;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    const auto* input = GetWorld().GetService<engine::Input>();
    if (camera != nullptr && input != nullptr) {
        const engine::Vec2 p = input->MousePosition();
        x = camera->ScreenToWorldPoint({p.x, p.y, 0.0f}).x;
    }
    SpawnPlaceableItemAt(index, x);
}

// The lane supplies only the height, while x is taken as given and not clamped.
// SelectedPlaceableItem stays set afterwards: with 2 owned, two calls bring the count to 0 and a
// third is refused.
void LevelManager::SpawnPlaceableItemAt(int index, float x) {
    OnCommand.Raise(BattleCommand{0, BattleCommand::Kind::Item,
                                  GetPlaceableItemIndex(SelectedPlaceableItem), index, x});
    if (SelectedPlaceableItem == nullptr) {
        engine::Log().error("Level Manager: no placeable item selected");
        return;
    }
    // Only what is owned can be placed; the count never goes below 0.
    if (SelectedPlaceableItem->QuantityOwned <= 0) {
        engine::Log().error("Level Manager: no {} left to place",
                            SelectedPlaceableItem->ItemName());
        return;
    }
    if (index < 0 || index >= static_cast<int>(_spawnPositions.size())) {
        engine::Log().error("Level Manager: no lane {} to place into", index);
        return;
    }
    // An item that cannot be built is not spent.
    if (Spawn(SelectedPlaceableItem->Template(),
              {x, _spawnPositions[static_cast<std::size_t>(index)].y, 0.0f}) == nullptr) {
        return;
    }
    // The stock, the usage count and the save request change together, after the entity exists.
    // The usage count is what the analytics events later report.
    SelectedPlaceableItem->QuantityOwned -= 1;
    ++_placeableItemsUsed;
    GameManager::RequestSave();
}

// Scans the world on every call and keeps nothing. StartCannon asks again before each shot,
// because an enemy from an earlier list may have died during the wait.
std::vector<UnitBaseManager*> LevelManager::GetAllEnemies() const {
    std::vector<UnitBaseManager*> enemies;
    const int enemyLayer = GetWorld().NameToLayer("Enemy");
    for (UnitBaseManager* unit : GetWorld().FindAll<UnitBaseManager>()) {
        if (unit->GetEntity().Layer() != enemyLayer) {
            continue;
        }
        // A unit can still be in the world with its health used up; it is left out, as is one
        // without a health component.
        const ::Health* health = unit->Health();
        if (health == nullptr || health->CurrentHealth() <= 0.0f) {
            continue;
        }
        enemies.push_back(unit);
    }
    return enemies;
}

// Rates the battle by how many enemies crossed, relative to the level's limit. With a limit of 10,
// none crossed gives 3 stars, 5 gives 2 (exactly half still counts) and 6 gives 1. A missing
// tracker counts as none crossed.
int LevelManager::CalculateStarsCollected() const {
    const int target = SelectedLevelData != nullptr ? SelectedLevelData->UnitsCrossedToWin() : 0;
    const int crossed = UnitsCrossedTracker ? UnitsCrossedTracker->CurrentEnemyCrossedAmount : 0;
    if (crossed <= 0) {
        return 3;
    }
    // Keeps the division below from meeting a zero limit; since something did cross, the lowest
    // rating applies.
    if (target <= 0) {
        return 1;
    }
    // Both sides are converted because integer division would make 6 / 10 equal 0 and award 2
    // stars.
    const float q = static_cast<float>(crossed) / static_cast<float>(target);
    return q <= 0.5f ? 2 : 1;
}

void LevelManager::UnitsCrossedTracker_OnBattleWon(bool won) {
    // The battle is decided once; a second call would pay twice.
    if (_battleEnded) {
        return;
    }
    _battleEnded = true;
    // Applies to a loss as well as a win. RestartLevel sets the scale back to 1.
    GetWorld().GetTime().SetTimeScale(0.0f);
    GameManager* game = GameManager::Instance;
    if (game == nullptr || SelectedLevelData == nullptr) {
        return;
    }
    LevelAnalyticsEvents* analytics = Analytics(GetWorld());
    const std::string& levelName = SelectedLevelData->Name();
    const bool factionLevel = game->SelectedLevelType == GameManager::LevelType::FactionLevel &&
                              game->SelectedFactionLevel.FactionLevelData != nullptr;

    // A loss is reported only for a faction level that had no stars before, and it returns ahead
    // of the rewards and the save request at the end.
    if (!won) {
        if (factionLevel && game->SelectedFactionLevel.StarsBeforePlaying == 0 &&
            analytics != nullptr) {
            analytics->LevelLostNotCompletedEvent(levelName, _specialAttacksUsed,
                                                  _placeableItemsUsed);
        }
        return;
    }

    if (factionLevel) {
        GameManager::FactionLevel& selected = game->SelectedFactionLevel;
        FactionLevelData& level = *selected.FactionLevelData;
        selected.Won = true;
        const int stars = CalculateStarsCollected();
        _starsCollected = stars;
        // Only the improvement is credited, to the level, the overall total and the faction alike.
        // Going from 1 star to 3 adds 2 to each; finishing with 1 after an earlier 2 changes
        // nothing.
        if (stars > selected.StarsBeforePlaying) {
            const int gained = stars - selected.StarsBeforePlaying;
            level.StarsCollected = SaturatingAdd(level.StarsCollected, gained);
            game->TotalStarsCollectedAmount =
                SaturatingAdd(game->TotalStarsCollectedAmount, gained);
            if (game->PlayerFaction != nullptr) {
                game->PlayerFaction->StarsCollected =
                    SaturatingAdd(game->PlayerFaction->StarsCollected, gained);
            }
        }
        const std::string length = FormatLevelLength(GetTime().TimeSinceLevelLoad());
        // A win is worth at least one star, so a level with none before is being won for the first
        // time. StarsBeforePlaying is not updated above, so it still holds the value from before
        // the battle.
        if (selected.StarsBeforePlaying < 1) {
            game->AddRegularCurrencyAmount(level.FirstWinRegularCurrencyReward());
            game->AddSpecialCurrencyAmount(level.FirstWinSpecialCurrencyReward());
            if (analytics != nullptr) {
                analytics->LevelCompletedFirstTimeEvent(levelName, stars, length,
                                                        _specialAttacksUsed, _placeableItemsUsed);
            }
        } else {
            // Repeat wins pay regular currency only.
            game->AddRegularCurrencyAmount(level.RegularCurrencyReward());
            if (analytics != nullptr) {
                analytics->LevelCompletedNotFirstTimeEvent(levelName, length, _specialAttacksUsed,
                                                           _placeableItemsUsed);
            }
        }
        // Runs after the stars are credited, so the unlock check works with the new totals.
        Unlocking();
    } else if (game->SelectedLevelType == GameManager::LevelType::ArenaLevel &&
               game->SelectedArenaLevel != nullptr) {
        // The arena's progress moves up one per win, and the level's currency is paid even when
        // there is no arena object to advance.
        if (game->Arena != nullptr) {
            game->Arena->LevelReached = SaturatingAdd(game->Arena->LevelReached, 1);
        }
        game->AddRegularCurrencyAmount(game->SelectedArenaLevel->RegularCurrencyReward());
        game->AddSpecialCurrencyAmount(game->SelectedArenaLevel->SpecialCurrencyReward());
    }
    // A creative win gets here without any reward, yet still requests a save.
    GameManager::RequestSave();
}

// Safe to repeat after each win, because setting Unlocked again changes nothing. The faction and
// arena check runs even when no faction level is selected.
void LevelManager::Unlocking() {
    GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return;
    }
    if (FactionLevelData* level = game->SelectedFactionLevel.FactionLevelData) {
        for (FactionLevelData* next : level->UnlockableLevels()) {
            next->Unlocked = true;
        }
    }
    game->CheckUnlockFactionUnitsArena();
}

void LevelManager::RestartLevel() {
    // Raised before the scene is replaced, while this controller and its listeners are still there
    // to handle it.
    OnCommand.Raise(BattleCommand{0, BattleCommand::Kind::Restart});
    GameManager* game = GameManager::Instance;
    if (game != nullptr && SelectedLevelData != nullptr &&
        (game->SelectedLevelType == GameManager::LevelType::FactionLevel ||
         game->SelectedLevelType == GameManager::LevelType::ArenaLevel)) {
        if (LevelAnalyticsEvents* analytics = Analytics(GetWorld())) {
            analytics->LevelRestartedNotCompletedEvent(SelectedLevelData->Name(),
                                                       _specialAttacksUsed, _placeableItemsUsed);
        }
    }
    // A decided battle leaves the scale at 0, and neither Awake nor Start resets it, so the
    // reloaded battle would stand still without this.
    GetWorld().GetTime().SetTimeScale(1.0f);
    if (game != nullptr) {
        game->LoadScene(GameManager::kBattleScene);
    } else {
        GetWorld().Scenes().LoadScene(GameManager::kBattleScene);
    }
}

// Clears the reward as it takes it, so one ad gives one boost and a restarted battle finds none. A
// reward of another type is left in place.
bool LevelManager::TakePendingLevelStartBoost() {
    AdManager* ads = AdManager::Instance;
    if (ads == nullptr || ads->AdReward() == nullptr ||
        ads->AdReward()->RewardType() != AdManager::RewardType::LevelStartBoost) {
        return false;
    }
    ads->SetAdReward(nullptr);
    return true;
}

// Splits the time by whole-number division: 3725.5 s becomes 01:02:05.5000000, and 90061 s becomes
// 1.01:01:01. Negative input is treated as 0 and gives 00:00:00.
std::string LevelManager::FormatLevelLength(double seconds) {
    // Whole ticks of 100 ns, as the analytics reports expect.
    const long long ticks = std::llround(std::max(0.0, seconds) * 1e7);
    const long long totalSeconds = ticks / 10000000;
    const long long fraction = ticks % 10000000;
    const long long days = totalSeconds / 86400;
    const int hours = static_cast<int>((totalSeconds / 3600) % 24);
    const int minutes = static_cast<int>((totalSeconds / 60) % 60);
    const int secs = static_cast<int>(totalSeconds % 60);
    // The ticks fit a long long, which limits the days to eight digits and the whole text to 25
    // characters, so the offset n stays well inside the buffer.
    char text[64];
    int n = 0;
    if (days > 0) {
        n = std::snprintf(text, sizeof text, "%lld.", days);
    }
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%02d:%02d:%02d", hours,
                       minutes, secs);
    // The zero padding matters: 0.05 s is 500000 ticks and must read .0500000, since .500000 would
    // mean half a second.
    if (fraction > 0) {
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ".%07lld", fraction);
    }
    return text;
}
