// The game program: sets up the platform host, registers the component
// types and scenes, loads the first scene and runs until the player quits.
#pragma once

#include "platform/app/command_line.h"

namespace game {

// Returns the process exit code.
int RunGame(const engine::GameOptions& options);

}  // namespace game
