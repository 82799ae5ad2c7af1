// Writes a battle down as it is played: on the level entity beside the
// level controller and the win tracker, it stamps each command the
// controller reports with its tick and keeps the battle's replay, which
// ends with the result and the checksum once the battle is decided. The
// scene fills in the replay's header (randomness, level, content, save)
// before the first frame; callbacks tell the app of each command and of the
// end, so it can keep the log and the replay files. Costs a vector append
// a command.
#pragma once

#include "battle/battle_replay.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <functional>

namespace engine {
class World;
}  // namespace engine

class BattleRecorder final : public engine::Component {
public:
    static constexpr float kTickSeconds = 1.0f / 60.0f;

    BattleReplay Replay;
    std::function<void(const BattleCommand&)> OnCommandRecorded;
    // Once, when the battle is decided or left by a restart.
    std::function<void(const BattleReplay&)> OnFinished;

    void Awake() override;
    void OnDisable() override;

    bool Finished() const { return _finished; }

    // Ticks of game time since the battle scene was loaded.
    static std::int64_t CurrentTick(const engine::World& world);
    // The tick a command given now takes effect at: this one when given
    // while this tick's taps are handled, else the next (given by the bot
    // during the tick, or while time stood still after it).
    static std::int64_t CommandTick(const engine::World& world);

private:
    void Record(const BattleCommand& command);
    // At tick, or now when tick is negative.
    void Finish(const char* result, std::int64_t tick = -1);

    bool _finished = false;
    engine::Subscription _commands;
    engine::Subscription _battleWon;
};
