// A player bot for watching and testing battles (--autoplay): it sends the
// player's usable units by the same cooldown rule as the HUD's unit buttons
// (every usable unit starts the battle in its cooldown, and after any unit is
// sent every usable unit waits its own cooldown again), each time into the
// lane that most needs help. On a battle scene entity; one look at the units
// a frame, so it is cheap beside the battle it plays.
#pragma once

#include "platform/runtime/component.h"

#include <vector>

class LevelManager;
class UnitData;

class BattleAutoplay final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    // The lane that most needs a unit: the most pressure of enemy units
    // (more the nearer they are to the player's border) against the
    // player's units already in it; ties go to the lowest lane.
    int NeediestLane() const;

private:
    bool Usable(const UnitData* unit) const;
    float CooldownOf(const UnitData& unit) const;
    void StartCooldowns();

    engine::Ref<LevelManager> _levelManager;
    // Seconds of scaled time until each entry of the unit list is ready;
    // negative for entries that can never be sent.
    std::vector<float> _cooldowns;
};
