// The run's battle replays: every battle scene is set up through it. It
// writes each battle down (BattleRecorder): the command log in the data
// folder as the battle goes (for resuming after a kill; deleted once the
// battle is decided or left), the finished battle as the newest of the last
// ten replays there, and the --record file. It queues what the next battle
// scene plays instead: a replay to watch (progress and saves are held and put
// back afterwards) or a log to resume (re-simulated to its last command in
// one frame, then handed to the player). One per run, owned by the app.
#pragma once

#include "battle/battle_autoplay.h"
#include "battle/battle_replay.h"
#include "battle/battle_replay_player.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameManager;
class SaveRequester;

namespace engine {
class DataFolder;
class Entity;
class World;
}  // namespace engine

class BattleReplays final {
public:
    static constexpr const char* kLogFile = "battle_log.jsonl";
    static constexpr const char* kReplayPrefix = "replay-";
    static constexpr int kKept = 10;

    struct Setup {
        std::string ContentHash;
        std::string GameVersion;
        std::string RecordFile;  // empty: no --record
    };

    explicit BattleReplays(Setup setup) : _setup(std::move(setup)) {}

    // The next battle scene plays replay instead of the player; once it is
    // left, the progress goes back to what it is now.
    void Watch(BattleReplay replay);
    // The next battle scene re-simulates log to its last command and goes on
    // from there with the player.
    void Resume(BattleReplay log);
    bool Watching() const { return _watching; }
    // Selects the queued replay's level; false when this game has no such level.
    bool SelectQueued(GameManager& game) const;
    // Whether the battle being set up replays the bot's play.
    bool QueuedAutoplay() const;

    // The last battle decided in this run, if any.
    const std::optional<BattleReplay>& LastFinished() const { return _lastFinished; }

    // The log of a battle the game was killed in, if one is there and it can
    // be resumed with this content; a damaged log or one from other content
    // is deleted with a log line.
    std::optional<BattleReplay> TakeInterruptedLog(engine::World& world);
    void DiscardLog(engine::World& world);

    // Called by the battle scene: first, before anything of the battle
    // exists (randomness, physics phase and progress are set or noted)...
    void BeginBattle(engine::World& world);
    // ...then on its level entity, with the hands that act through the HUD.
    void AttachToLevel(engine::Entity& level, const BattleAutoplay::Hands& hands, bool autoplay);

    // For --replay: the verdict of a watched replay.
    std::function<void(const BattleReplayPlayer::Verdict&)> OnVerdict;
    // Raised when a resumed battle is handed to the player.
    std::function<void()> OnResumed;

private:
    enum class Mode { Play, Watch, Resume };

    void StoreFinished(engine::World& world, const BattleReplay& replay);
    void PutProgressBack(engine::World& world);

    Setup _setup;
    Mode _next = Mode::Play;
    Mode _current = Mode::Play;
    bool _watching = false;
    BattleReplay _queued;
    BattleReplay _header;
    std::optional<BattleReplay> _lastFinished;
    // The progress and the save service a watched replay set aside.
    std::optional<std::string> _progressBefore;
    SaveRequester* _heldSaver = nullptr;
};
