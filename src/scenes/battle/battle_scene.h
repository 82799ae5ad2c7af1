// The battle scene (build index 2): camera, one battlefield per map kind
// for levels and for creative levels, the level entity with the level
// controller and the win tracker, both borders, the enemy spawner with its
// response zone, and the lanes. Optionally the player bot and the run
// monitor that reports the battle and ends unattended runs.
#pragma once

#include "scenes/battle/battle_replays.h"
#include "scenes/battle/battle_run_monitor.h"

#include <functional>
#include <memory>

namespace engine {
class World;
}  // namespace engine

struct BattleSceneOptions {
    // A bot sends the player's units (--autoplay).
    bool Autoplay = false;
    // Where the run keeps the last battle's result; none: not recorded.
    std::shared_ptr<BattleRecord> Record;
    // Called two seconds after the battle is decided; empty: the run goes on.
    std::function<void()> QuitAfterBattle;
    // Records every battle and plays replays and resumed battles; none: neither.
    std::shared_ptr<BattleReplays> Replays;
};

void BuildBattleScene(engine::World& world, const BattleSceneOptions& options);
