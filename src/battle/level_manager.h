// The controller of one battle, on the battle scene's level entity beside
// the win tracker (and the HUD): picks the level being played, shows its
// battlefield map and the creative decorations, computes the lanes' spawn
// points, spawns the player's units and items when asked, finds the living
// enemies, and when the battle is decided stops time, computes the stars,
// credits the rewards, opens levels, reports to analytics and saves.
// Reachable as Instance for the life of its scene.
#pragma once

#include "battle/battle_replay.h"
#include "core/game_manager.h"
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
class Template;
}  // namespace engine

class LevelData;
class PlaceableItemData;
class UnitBaseManager;
class UnitData;
class UnitsCrossedTracker;

class LevelManager final : public engine::Component {
public:
    static LevelManager* Instance;

    // Chosen on the HUD and not yet placed; at most one of the two is set.
    UnitData* SelectedUnit = nullptr;
    PlaceableItemData* SelectedPlaceableItem = nullptr;
    // One cannon shot of the cannon special attack.
    const engine::Template* MortarStrike = nullptr;
    // Raised with the enemy's spawn point of each lane, lane 0 first.
    engine::Event<const std::vector<engine::Vec2>&> OnSpawnPositionsSet;
    engine::Ref<::UnitsCrossedTracker> UnitsCrossedTracker;
    LevelData* SelectedLevelData = nullptr;
    // Lane index of a player unit just spawned.
    engine::Event<int> OnPlayerUnitSpawned;
    // The level-start boost bought with an ad before this battle.
    bool LevelStartBoostActivated = false;
    engine::Event<> OnLevelStartBoostFinished;
    // Every command of the player (or the bot) as it is given, for the
    // battle's replay and its log; the tick is the recorder's to fill in.
    engine::Event<const BattleCommand&> OnCommand;

    // Scene wiring: one battlefield per LevelData::LevelMap value, indexed by
    // it, for levels and for creative levels; all inactive in the scene.
    void SetLevelMaps(std::vector<engine::Ref<engine::Entity>> levelMaps,
                      std::vector<engine::Ref<engine::Entity>> levelMapsCreative);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Called once the lanes are laid out, with the world y of each lane.
    void SetSpawnPositions(const std::vector<float>& yPositions);
    // The player's spawn point of each lane; empty until SetSpawnPositions.
    const std::vector<engine::Vec2>& SpawnPositions() const { return _spawnPositions; }

    // The player's unit list of this level (entries may be empty slots).
    const std::vector<UnitData*>& PlayerUnits() const;
    void SelectUnit(int index);
    UnitData* GetUnit(int index) const;
    int GetUnitIndex(const UnitData* unit) const;
    void SpawnUnit(int index, UnitData* unit);

    int GetPlaceableItemIndex(const PlaceableItemData* item) const;
    // Places SelectedPlaceableItem into lane index where the pointer is.
    void SpawnPlaceableItem(int index);
    // The same at world x along the lane (what a tap at x asks for).
    void SpawnPlaceableItemAt(int index, float x);

    // Spends one special attack of kind index (SpecialAttackData order) and
    // performs it; nothing when none is owned.
    void ConsumeSpecialAttack(int index);
    // One unit from the level's unit pool into every lane.
    void Charge();
    // Starts StartCannon().
    void Cannon();
    // Four cannon shots, the first 2 s after the call, then one each 0.5 s.
    engine::Routine StartCannon();
    // Every living enemy unit stands frozen for its freeze time.
    void Freeze();
    // Ends the level-start boost 15 s of play after it is started; started
    // once (a second start does nothing).
    engine::Routine LevelStartBoostCountdown();

    int SpecialAttacksUsed() const { return _specialAttacksUsed; }
    int PlaceableItemsUsed() const { return _placeableItemsUsed; }

    // The living enemy units, in scene order.
    std::vector<UnitBaseManager*> GetAllEnemies() const;

    int CalculateStarsCollected() const;
    int StarsCollected() const { return _starsCollected; }
    // Whether the battle has been decided (the end handler ran).
    bool BattleEnded() const { return _battleEnded; }
    void Unlocking();
    void RestartLevel();
    // Tells a command that has no operation here (pause, resume).
    void NoteCommand(BattleCommand::Kind kind) { OnCommand.Raise(BattleCommand{0, kind}); }

    // The time spent in this battle as [d.]hh:mm:ss[.fffffff].
    static std::string FormatLevelLength(double seconds);

private:
    void UnitsCrossedTracker_OnBattleWon(bool won);
    // Takes over a level-start boost the ad manager holds for this battle;
    // false until the ad manager exists.
    bool TakePendingLevelStartBoost();
    engine::Entity* Spawn(const std::string& templateName, engine::Vec3 position);

    std::vector<engine::Ref<engine::Entity>> _levelMaps;
    std::vector<engine::Ref<engine::Entity>> _levelMapsCreative;

    std::vector<engine::Vec2> _spawnPositions;
    int _specialAttacksUsed = 0;
    int _placeableItemsUsed = 0;
    int _starsCollected = 0;
    bool _isDuplicate = false;
    bool _battleEnded = false;
    bool _levelStartBoostCountdownStarted = false;
    engine::Subscription _battleWonSubscription;
};
