/*
 * Carries a queued replay into the next battle scene and a played battle out to disk. Watch or
 * Resume sets the replay and its mode; BeginBattle takes the mode up, restores the recorded start
 * and notes the new battle's header; AttachToLevel then adds a recorder, a player or both, whose
 * callbacks end in StoreFinished or PutProgressBack. BeginBattle must run before AttachToLevel and
 * QueuedAutoplay, which read the mode it sets. The callbacks hold this object, so it must outlive
 * the level.
 */
#include "scenes/battle/battle_replays.h"

#include "battle/battle_recorder.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "core/save_requester.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/fixed_step_clock.h"
#include "platform/runtime/world.h"
#include "platform/storage/data_folder.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>

namespace {

// Faction and level index of the selected faction level, or -1 and -1.
std::pair<int, int> SelectedFactionLevel(const GameManager& game) {
    // Levels are matched by pointer, so the selection has to be the very object in the faction's
    // list, not an equal copy.
    const FactionLevelData* selected = game.SelectedFactionLevel.FactionLevelData;
    for (std::size_t f = 0; f < game.Factions.size(); ++f) {
        const auto& levels = game.Factions[f]->Levels();
        for (std::size_t l = 0; l < levels.size(); ++l) {
            if (levels[l] == selected) {
                return {static_cast<int>(f), static_cast<int>(l)};
            }
        }
    }
    return {-1, -1};
}

// Checks level type, faction and level before touching the game, so a refused replay leaves the
// current selection as it was.
bool Select(GameManager& game, const BattleReplay& replay) {
    if (replay.LevelType != static_cast<int>(GameManager::LevelType::FactionLevel) ||
        replay.Faction < 0 || replay.Faction >= static_cast<int>(game.Factions.size())) {
        return false;
    }
    FactionData* faction = game.Factions[static_cast<std::size_t>(replay.Faction)];
    if (replay.Level < 0 || replay.Level >= static_cast<int>(faction->Levels().size())) {
        return false;
    }
    game.SelectFaction(faction);
    game.SelectFactionLevel(faction->Levels()[static_cast<std::size_t>(replay.Level)]);
    return true;
}

void ApplyProgress(const std::string& document) {
    SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr || document.empty()) {
        return;
    }
    // A document that yields no save data is skipped, and the current progress stays.
    if (const std::unique_ptr<SaveManager::SaveData> data =
            SaveManager::ConvertToSaveData(document)) {
        saves->PopulateData(*data);
    }
}

}  // namespace

void BattleReplays::Watch(BattleReplay replay) {
    // Watch and Resume share this one slot, so the later call before a battle replaces the
    // earlier.
    _queued = std::move(replay);
    _next = Mode::Watch;
}

void BattleReplays::Resume(BattleReplay log) {
    _queued = std::move(log);
    _next = Mode::Resume;
}

bool BattleReplays::SelectQueued(GameManager& game) const {
    return Select(game, _queued);
}

std::optional<BattleReplay> BattleReplays::TakeInterruptedLog(engine::World& world) {
    const auto* folder = world.GetService<engine::DataFolder>();
    if (folder == nullptr) {
        return std::nullopt;
    }
    const engine::ReadResult read = folder->Read(kLogFile);
    if (!read.ok) {
        return std::nullopt;
    }
    std::string error;
    std::optional<BattleReplay> log = BattleReplay::FromLog(read.text, error);
    if (!log) {
        engine::Log().warn("Replay: the log of an unfinished battle is damaged ({}); discarded",
                           error);
    } else if (log->ContentHash != _setup.ContentHash) {
        engine::Log().warn(
            "Replay: the unfinished battle was played on other content ({}, this game has {}); "
            "discarded",
            log->ContentHash, _setup.ContentHash);
        log.reset();
    } else if (GameManager::Instance == nullptr || !Select(*GameManager::Instance, *log)) {
        engine::Log().warn(
            "Replay: the unfinished battle's level is not one this game can start; "
            "discarded");
        log.reset();
    }
    if (!log) {
        DiscardLog(world);
    }
    // A log that passes stays on disk, and its level is already selected, because Select ran as
    // the last test.
    return log;
}

void BattleReplays::DiscardLog(engine::World& world) {
    if (const auto* folder = world.GetService<engine::DataFolder>()) {
        (void)folder->Remove(kLogFile);
    }
}

void BattleReplays::BeginBattle(engine::World& world) {
    // A queued mode counts for one battle: the next is plain play unless something is queued
    // again. _queued itself is kept, as AttachToLevel still reads it.
    _current = _next;
    _next = Mode::Play;
    _watching = _current == Mode::Watch;
    engine::Time& time = world.GetTime();
    if (_current != Mode::Play) {
        // The snapshot is taken only when none is held. If a second replay starts before the first
        // is put back, a new snapshot would store the replay's progress as the player's, and
        // _heldSaver would be overwritten with the null service.
        if (_current == Mode::Watch && !_progressBefore && SaveManager::Instance != nullptr) {
            // Watching must leave the player's progress as it is: saves are
            // held and the progress goes back when the replay is left.
            _progressBefore = SaveManager::Instance->GetSaveJson();
            _heldSaver = world.GetService<SaveRequester>();
            world.SetService<SaveRequester>(nullptr);
        }
        ApplyProgress(_queued.SaveDocument);
        if (GameManager::Instance != nullptr) {
            Select(*GameManager::Instance, _queued);
        }
        world.Rand().SetState(_queued.Randomness);
        time.SetFixedAccumulator(_queued.PhysicsPhase);
    }
    // Box2D's lists and trees remember the bodies of earlier battles; a new
    // one makes every battle start from the same simulation.
    if (auto* physics = world.GetService<engine::PhysicsWorld>()) {
        if (!physics->StartOverIfEmpty()) {
            engine::Log().warn("Replay: bodies outlive the last scene; a replay may diverge");
        }
    }
    // Filled after the restore above, so the header of a resumed battle carries the random state
    // and physics phase of the original start, not those of the moment it was resumed.
    _header = BattleReplay{};
    _header.GameVersion = _setup.GameVersion;
    _header.Randomness = world.Rand().GetState();
    _header.PhysicsPhase = time.FixedAccumulator();
    _header.ContentHash = _setup.ContentHash;
    if (const GameManager* game = GameManager::Instance) {
        _header.LevelType = static_cast<int>(game->SelectedLevelType);
        const auto [f, l] = SelectedFactionLevel(*game);
        _header.Faction = f;
        _header.Level = l;
    }
    if (SaveManager::Instance != nullptr) {
        _header.SaveDocument = SaveManager::Instance->GetSaveJson();
    }
}

bool BattleReplays::QueuedAutoplay() const {
    return _current != Mode::Play && _queued.Autoplay;
}

void BattleReplays::AttachToLevel(engine::Entity& level, const BattleAutoplay::Hands& hands,
                                  bool autoplay) {
    engine::World& world = level.GetWorld();
    // A watched battle gets no recorder and so leaves no log or stored replay. A resumed one gets
    // both recorder and player, because it goes on as a real battle.
    if (_current != Mode::Watch) {
        auto* recorder = level.AddComponent<BattleRecorder>();
        recorder->Replay = _header;
        recorder->Replay.Autoplay = autoplay;
        const auto* folder = world.GetService<engine::DataFolder>();
        if (folder != nullptr) {
            (void)folder->Write(kLogFile, recorder->Replay.LogHeader());
            recorder->OnCommandRecorded = [folder](const BattleCommand& command) {
                (void)folder->Append(kLogFile, BattleReplay::LogLine(command));
            };
        }
        recorder->OnFinished = [this, &world](const BattleReplay& replay) {
            StoreFinished(world, replay);
        };
    }
    if (_current == Mode::Play) {
        return;
    }
    auto* player = level.AddComponent<BattleReplayPlayer>();
    player->Recorded = _queued;
    player->hands = hands;
    player->CurrentContentHash = _setup.ContentHash;
    player->CurrentGameVersion = _setup.GameVersion;
    if (_current == Mode::Watch) {
        // OnVerdict is looked up when the verdict arrives, so a handler may still be set after the
        // level is attached.
        player->OnVerdict = [this](const BattleReplayPlayer::Verdict& verdict) {
            if (OnVerdict) {
                OnVerdict(verdict);
            }
        };
        player->OnLeft = [this, &world] { PutProgressBack(world); };
        return;
    }
    // Resuming: every tick up to the last command runs in the first frame.
    std::int64_t last = 0;
    for (const BattleCommand& c : _queued.Commands) {
        last = std::max(last, c.Tick);
    }
    player->StopAtTick = last;
    const auto started = std::chrono::steady_clock::now();
    player->OnHandedOver = [this, started, last] {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double simulated = static_cast<double>(last) * BattleRecorder::kTickSeconds;
        engine::Log().info(
            "Replay: the unfinished battle is back where it was: {:.1f} s of battle "
            "re-simulated in {:.3f} s",
            simulated, wall);
        if (OnResumed) {
            OnResumed();
        }
    };
    if (auto* clock = world.GetService<engine::FixedStepClock>()) {
        // Commands at ticks 40, 90 and 75 make last 90, and the clock is asked for 91 ticks:
        // counted from 0, that takes in tick 90 itself. A log without commands asks for one.
        clock->RunAhead(last + 1);
    }
}

void BattleReplays::StoreFinished(engine::World& world, const BattleReplay& replay) {
    _lastFinished = replay;
    const auto* folder = world.GetService<engine::DataFolder>();
    const std::string text = replay.ToJson();
    if (folder != nullptr) {
        (void)folder->Remove(kLogFile);
        std::vector<std::string> kept = folder->List(kReplayPrefix);
        int number = 0;
        if (!kept.empty()) {
            // Relies on List returning names in ascending order, which the six-digit padding makes
            // the same as number order. From "replay-000012.json" atoi reads 12 and stops at the
            // dot, so the new file is "replay-000013.json"; an empty folder starts at 1.
            number = std::atoi(kept.back().c_str() + std::string_view(kReplayPrefix).size());
        }
        const std::string name = fmt::format("{}{:06}.json", kReplayPrefix, number + 1);
        if (const engine::IoResult written = folder->Write(name, text); !written.ok) {
            engine::Log().warn("Replay: {} not kept: {}", name, written.error);
        }
        kept.push_back(name);
        // Removes from the oldest end until kKept names remain: with 11 names only index 0
        // satisfies i + 10 < 11. Adding to i, rather than subtracting from the unsigned size,
        // avoids wrapping when fewer than ten are there.
        for (std::size_t i = 0; i + kKept < kept.size(); ++i) {
            (void)folder->Remove(kept[i]);
        }
    }
    if (!_setup.RecordFile.empty()) {
        // Truncated each time, so the file holds the last finished battle of the run, not a list.
        std::ofstream out(_setup.RecordFile, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            engine::Log().error("Replay: cannot write {}", _setup.RecordFile);
        }
    }
}

void BattleReplays::PutProgressBack(engine::World& world) {
    _watching = false;
    // Nothing is set aside when no SaveManager existed at the start or the progress is already
    // back, so a repeated call changes nothing.
    if (!_progressBefore) {
        return;
    }
    // Progress is restored while the save service is still withheld, so a save requested through
    // that service meanwhile cannot store a half-restored state.
    ApplyProgress(*_progressBefore);
    _progressBefore.reset();
    world.SetService<SaveRequester>(_heldSaver);
    _heldSaver = nullptr;
}
