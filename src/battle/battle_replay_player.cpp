/*
 * Drives a recorded battle from the Input phase and compares what happens with the recording. Two
 * cursors run over the same command list: _next for commands to carry out and _checked for
 * commands the level reports, both passing over pauses and resumes. Commands the level reports
 * arrive at Check through its event, and the win tracker's verdict arrives at End. A match, a
 * difference or a handover sets _done, and checking stops there.
 */
#include "battle/battle_replay_player.h"

#include "battle/battle_checksum.h"
#include "battle/battle_recorder.h"
#include "battle/level_manager.h"
#include "battle/units_crossed_tracker.h"
#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/world.h"

#include <fmt/format.h>

BattleReplayPlayer* BattleReplayPlayer::Instance = nullptr;

namespace {

// The recorded commands that change the battle, from index on.
std::size_t NextSimulated(const std::vector<BattleCommand>& commands, std::size_t index) {
    while (index < commands.size() && !commands[index].Simulated()) {
        ++index;
    }
    return index;
}

}  // namespace

void BattleReplayPlayer::Awake() {
    Instance = this;
    if (auto* level = GetComponent<LevelManager>()) {
        _commands = level->OnCommand.Subscribe([this](const BattleCommand& c) {
            BattleCommand stamped = c;
            // Stamped by the recorder's own rule, so a command given at the same moment gets the
            // same tick in both runs.
            stamped.Tick = BattleRecorder::CommandTick(GetWorld());
            Check(stamped);
        });
    }
    if (auto* tracker = GetComponent<UnitsCrossedTracker>()) {
        _battleWon = tracker->OnBattleWon.Subscribe([this](bool won) { End(won); });
    }
}

void BattleReplayPlayer::OnDestroy() {
    // Another player may have taken Instance since, and it must not be cleared then.
    if (Instance == this) {
        Instance = nullptr;
    }
    if (OnLeft) {
        OnLeft();
    }
}

void BattleReplayPlayer::InstallHook(engine::World& world) {
    // Looks Instance up on each run and captures no player, so one hook can serve players that
    // come and go.
    world.AddPhaseHook(engine::FramePhase::Input, [] {
        if (Instance != nullptr) {
            Instance->RunDueCommands();
        }
    });
}

void BattleReplayPlayer::RunDueCommands() {
    // While time stands still the tick does not advance, so due commands wait for a tick that
    // moves.
    if (_done || GetWorld().GetTime().DeltaTime() <= 0.0f) {
        return;
    }
    const std::int64_t tick = BattleRecorder::CurrentTick(GetWorld());
    // With StopAtTick 300 the commands of tick 300 still run and the handover comes after it, at
    // 301. Dropping the subscription keeps commands given from then on out of the check.
    if (StopAtTick >= 0 && tick > StopAtTick) {
        _done = true;
        _commands.Reset();
        if (OnHandedOver) {
            OnHandedOver();
        }
        return;
    }
    // The bot gives the commands itself in this case; Check still compares them with the recorded
    // ones.
    if (Recorded.Autoplay) {
        return;
    }
    _next = NextSimulated(Recorded.Commands, _next);
    while (!_done && _next < Recorded.Commands.size() && Recorded.Commands[_next].Tick <= tick) {
        const BattleCommand command = Recorded.Commands[_next];
        _next = NextSimulated(Recorded.Commands, _next + 1);
        // Commands are taken at their exact tick. One due at 119 and still waiting at 120 has
        // missed its moment, and carrying it out late could give a different battle.
        if (command.Tick < tick) {
            Diverged(fmt::format("{} was never carried out", command.Describe()));
            return;
        }
        Perform(command);
    }
}

void BattleReplayPlayer::Perform(const BattleCommand& command) {
    LevelManager* level = LevelManager::Instance;
    GameManager* game = GameManager::Instance;
    if (level == nullptr || game == nullptr) {
        return;
    }
    switch (command.What) {
        case BattleCommand::Kind::Unit:
            if (hands.SendUnit) {
                hands.SendUnit(command.Index, command.Lane);
            } else {
                level->SpawnUnit(command.Lane, level->GetUnit(command.Index));
            }
            break;
        case BattleCommand::Kind::Item: {
            PlaceableItemData* item =
                command.Index >= 0 && command.Index < static_cast<int>(game->PlaceableItems.size())
                    ? game->PlaceableItems[static_cast<std::size_t>(command.Index)]
                    : nullptr;
            // SpawnPlaceableItemAt is not told which item to place, so the choice goes through the
            // selection, which is cleared afterwards so that no item stays selected. An index
            // outside the list selects null.
            level->SelectedUnit = nullptr;
            level->SelectedPlaceableItem = item;
            level->SpawnPlaceableItemAt(command.Lane, command.X);
            level->SelectedPlaceableItem = nullptr;
            if (hands.ItemPlaced) {
                hands.ItemPlaced(command.Index);
            }
            break;
        }
        case BattleCommand::Kind::Special:
            if (hands.FireSpecialAttack) {
                hands.FireSpecialAttack(command.Index);
            } else {
                level->ConsumeSpecialAttack(command.Index);
            }
            break;
        case BattleCommand::Kind::Boost:
            level->StartRoutine(level->LevelStartBoostCountdown());
            break;
        case BattleCommand::Kind::Restart:
            // The recording ends where the player started the level again.
            End(false, command.Tick);
            break;
        case BattleCommand::Kind::Pause:
        case BattleCommand::Kind::Resume:
            break;
    }
}

void BattleReplayPlayer::Check(const BattleCommand& command) {
    if (_done || !command.Simulated()) {
        return;
    }
    // Pauses and resumes are skipped on both sides, so a recording of unit, pause, resume, unit
    // matches a battle that reports just the two units.
    _checked = NextSimulated(Recorded.Commands, _checked);
    if (_checked >= Recorded.Commands.size()) {
        Diverged(fmt::format("{} was given, past the end of the recording", command.Describe()));
        return;
    }
    const BattleCommand& expected = Recorded.Commands[_checked];
    ++_checked;
    // Every field must be equal, tick and x included, with no tolerance.
    if (!(command == expected)) {
        Diverged(fmt::format("the battle gave {} where the recording has {}", command.Describe(),
                             expected.Describe()));
    }
}

void BattleReplayPlayer::End(bool won, std::int64_t restartTick) {
    if (_done) {
        return;
    }
    const bool restart = restartTick >= 0;
    const std::string result = restart ? "none" : (won ? "won" : "lost");
    // A restart was given while time stood after the tick before it; it is
    // carried out at the start of its own tick, before anything moved.
    const engine::Time& time = GetWorld().GetTime();
    // For a restart recorded at tick 121 the clock already reads 121 ticks here, while the
    // recording took its checksum at 120; taking off one DeltaTime brings both to the same moment.
    const std::string checksum =
        restart ? BattleChecksum::Of(GetWorld(), time.TimeSinceLevelLoad() - time.DeltaTime())
                : BattleChecksum::Of(GetWorld());
    const std::int64_t tick = restart ? restartTick : BattleRecorder::CurrentTick(GetWorld());
    // Result and tick are compared before the checksum, because a battle that ended differently is
    // better explained by those than by two unequal checksums.
    if (result != Recorded.Result || tick != Recorded.EndTick) {
        Diverged(
            fmt::format("the battle ended {} at tick {} where the recording ended {} at tick {}",
                        result, tick, Recorded.Result, Recorded.EndTick));
        return;
    }
    if (checksum != Recorded.Checksum) {
        Diverged(
            fmt::format("the battle ended {} at tick {} as recorded, but its checksum is {} "
                        "where the recording has {}",
                        result, tick, checksum, Recorded.Checksum));
        return;
    }
    _done = true;
    if (OnVerdict) {
        OnVerdict({true, fmt::format("the replay ended {} at tick {} with checksum {}, as recorded",
                                     result, tick, checksum)});
    }
}

void BattleReplayPlayer::Diverged(std::string why) {
    if (_done) {
        return;
    }
    _done = true;
    std::string message = "the replay diverged: " + why;
    // Different content or another game version can explain a divergence, so it is added to the
    // message. An empty recorded value tells nothing and is passed over.
    if (!Recorded.ContentHash.empty() && Recorded.ContentHash != CurrentContentHash) {
        message += fmt::format(" (recorded with content {}, this game has {})",
                               Recorded.ContentHash, CurrentContentHash);
    }
    if (!Recorded.GameVersion.empty() && Recorded.GameVersion != CurrentGameVersion) {
        message += fmt::format(" (recorded by version {}, this is {})", Recorded.GameVersion,
                               CurrentGameVersion);
    }
    engine::Log().warn("Replay: {}", message);
    if (OnVerdict) {
        OnVerdict({false, message});
    }
}
