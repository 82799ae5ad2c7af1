// The offer to go back into a battle the game was killed in: a popup over
// the main menu ("Popup/Resume") with Yes, which re-simulates the battle to
// its last command and hands it over, and No, which drops its log. Built by
// the main menu's first build of a run when a log is there.
#pragma once

#include "battle/battle_replay.h"

#include <memory>

class BattleReplays;

namespace engine {
class World;
}  // namespace engine

void ShowResumeOffer(engine::World& world, const std::shared_ptr<BattleReplays>& replays,
                     BattleReplay log);
