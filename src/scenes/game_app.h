// The game program: sets up the platform host, registers the component
// types and scenes, loads the first scene and runs until the player quits.
#pragma once

#include "platform/app/command_line.h"

#include <functional>

namespace engine {
class World;
}  // namespace engine

struct BattleRecord;

namespace game {

// For programs that play one battle after another in the same run (the
// balance simulator): asked once before the first battle (with an empty
// record) and after each unattended battle once it is decided (headless,
// --start-level, no script), it may pick the level and load the battle
// scene and answers true; false plays --start-level first, or ends the run.
using NextBattle = std::function<bool(engine::World&, const BattleRecord&)>;

// Returns the process exit code.
int RunGame(const engine::GameOptions& options, NextBattle nextBattle = {});

}  // namespace game
