/*
 * Subscribes to the level's commands and the win tracker's verdict on the same entity and builds
 * the replay from both. Each command is stamped with a tick and appended; the verdict or a restart
 * closes the replay, and nothing more is added after that.
 */
#include "battle/battle_recorder.h"

#include "battle/battle_checksum.h"
#include "battle/level_manager.h"
#include "battle/units_crossed_tracker.h"
#include "platform/runtime/world.h"

#include <cmath>

void BattleRecorder::Awake() {
    if (auto* level = GetComponent<LevelManager>()) {
        _commands = level->OnCommand.Subscribe([this](const BattleCommand& c) { Record(c); });
    }
    if (auto* tracker = GetComponent<UnitsCrossedTracker>()) {
        _battleWon =
            tracker->OnBattleWon.Subscribe([this](bool won) { Finish(won ? "won" : "lost"); });
    }
}

void BattleRecorder::OnDisable() {
    _commands.Reset();
    _battleWon.Reset();
}

std::int64_t BattleRecorder::CurrentTick(const engine::World& world) {
    // Rounded, not truncated, since a sum of frame times can land just under a whole tick: 1.9999
    // s is 119.994 ticks and must count as 120.
    return std::llround(world.GetTime().TimeSinceLevelLoad() / static_cast<double>(kTickSeconds));
}

std::int64_t BattleRecorder::CommandTick(const engine::World& world) {
    const engine::Time& time = world.GetTime();
    // In the Input phase with time moving, a command given at tick 120 belongs to 120; otherwise
    // it is stamped 121.
    const bool thisTick = time.InInputPhase() && time.DeltaTime() > 0.0f;
    return CurrentTick(world) + (thisTick ? 0 : 1);
}

void BattleRecorder::Record(const BattleCommand& command) {
    if (_finished) {
        return;
    }
    BattleCommand stamped = command;
    stamped.Tick = CommandTick(GetWorld());
    Replay.Commands.push_back(stamped);
    if (OnCommandRecorded) {
        OnCommandRecorded(stamped);
    }
    if (stamped.What == BattleCommand::Kind::Restart) {
        // Left where the restart takes effect, as a replay carries it out.
        Finish("none", stamped.Tick);
    }
}

void BattleRecorder::Finish(const char* result, std::int64_t tick) {
    // A restart may already have closed the replay, and a verdict that follows must not overwrite
    // it.
    if (_finished) {
        return;
    }
    _finished = true;
    Replay.Result = result;
    Replay.Checksum = BattleChecksum::Of(GetWorld());
    Replay.EndTick = tick >= 0 ? tick : CurrentTick(GetWorld());
    if (OnFinished) {
        OnFinished(Replay);
    }
}
