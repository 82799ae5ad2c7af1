// The player's unit cooldowns, kept as the unit buttons keep them: one slot
// per entry of the level's unit list, each a fill running from 1 to 0 over
// its cooldown time on scaled time. Only usable units have one (owned
// units in a faction level, filled slots elsewhere). While the level-start
// boost is on, owned units' cooldowns are halved; when it ends exactly those
// double back, and a cooldown under way goes on from its fill at the new
// rate. Owned by whoever sends the player's units (the bot now, the HUD).
#pragma once

#include "platform/core/event.h"

#include <vector>

class LevelManager;
class UnitData;

class UnitCooldowns final {
public:
    static constexpr float kLevelStartBoostFactor = 0.5f;

    UnitCooldowns() = default;
    UnitCooldowns(const UnitCooldowns&) = delete;
    UnitCooldowns& operator=(const UnitCooldowns&) = delete;

    // One slot per entry of level's unit list, with the boost if it is on;
    // every usable slot starts in its cooldown.
    void Setup(LevelManager& level);
    // After a unit is sent: every usable slot waits its cooldown again.
    void StartAll();
    void Tick(float deltaTime);

    int Count() const { return static_cast<int>(_slots.size()); }
    bool Usable(int index) const;
    bool Ready(int index) const;
    // 1 just after a start, 0 when ready.
    float Fill(int index) const;
    float CooldownTime(int index) const;
    bool Boosted(int index) const;

    // The boost is over: the halved cooldowns double back.
    void EndLevelStartBoost();

private:
    struct Slot {
        bool usable = false;
        bool boosted = false;
        float cooldownTime = 0.0f;
        double fill = 0.0;
    };
    const Slot* At(int index) const;

    std::vector<Slot> _slots;
    engine::Subscription _boostFinished;
};
