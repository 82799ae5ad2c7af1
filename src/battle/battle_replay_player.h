// Plays a recorded battle again: carries out each recorded command at the
// start of its tick through the same hands the bot uses (so the HUD shows
// it), or lets the bot play again when the recording was the bot's, and
// checks the battle against the recording as it goes: every command the
// battle reports must be the recorded one at the recorded tick, and the end
// must have the recorded result, tick and checksum. The first difference
// ends the check with where and why. With StopAtTick set it hands the
// battle over there instead (resuming after a kill). On the level entity
// beside the recorder; the app's Input-phase hook drives it (InstallHook).
#pragma once

#include "battle/battle_autoplay.h"
#include "battle/battle_replay.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <functional>
#include <string>

namespace engine {
class World;
}  // namespace engine

class BattleReplayPlayer final : public engine::Component {
public:
    struct Verdict {
        bool Same = false;
        std::string Message;
    };

    static BattleReplayPlayer* Instance;

    BattleReplay Recorded;
    // What this game is, to say why a replay differs.
    std::string CurrentContentHash;
    std::string CurrentGameVersion;
    BattleAutoplay::Hands hands;
    // Set: hand the battle over after this tick (the last command's).
    std::int64_t StopAtTick = -1;
    // Once: when the replay ends the same or differs, or is handed over.
    std::function<void(const Verdict&)> OnVerdict;
    std::function<void()> OnHandedOver;
    // When the scene it plays in goes away.
    std::function<void()> OnLeft;

    void Awake() override;
    void OnDestroy() override;

    // Carries out the commands due at this tick; the hook calls it.
    void RunDueCommands();
    bool Done() const { return _done; }

    // Adds the Input-phase hook that drives whichever player is current.
    static void InstallHook(engine::World& world);

private:
    void Perform(const BattleCommand& command);
    void Check(const BattleCommand& command);
    // The battle decided, or (restartTick set) left by the recorded restart.
    void End(bool won, std::int64_t restartTick = -1);
    void Diverged(std::string why);

    std::size_t _next = 0;     // next recorded command to carry out
    std::size_t _checked = 0;  // next recorded command the battle must report
    bool _done = false;
    engine::Subscription _commands;
    engine::Subscription _battleWon;
};
