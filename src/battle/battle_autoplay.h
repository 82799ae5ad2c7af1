// A player bot for watching and testing battles (--autoplay): it sends the
// player's usable units by the same cooldown rule as the HUD's unit buttons
// (UnitCooldowns), each time into the lane that most needs help, starts a
// level-start boost as soon as the battle begins, and spends the items and
// special attacks the player owns when the field calls for them, through
// the operations the HUD calls. On a battle scene entity; one look at the
// units a frame, so it is cheap beside the battle it plays.
#pragma once

#include "battle/unit_cooldowns.h"
#include "platform/runtime/component.h"

#include <functional>
#include <vector>

class LevelManager;
class UnitBaseManager;

class BattleAutoplay final : public engine::Component {
public:
    // Scaled seconds between two uses of items or special attacks.
    static constexpr float kConsumablePause = 2.5f;

    // Who carries the bot's moves out. Unset, they go straight to the level
    // controller; the battle scene hands them to its HUD, so the buttons
    // show the cooldowns and the counts as if a person played.
    struct Hands {
        std::function<void(int unit, int lane)> SendUnit;
        std::function<void(int attack)> FireSpecialAttack;
        // After an item was placed directly (the HUD places at the pointer).
        std::function<void(int item)> ItemPlaced;
    };
    Hands hands;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The lane that most needs a unit: the most pressure of enemy units
    // (more the nearer they are to the player's border) against the
    // player's units already in it; ties go to the lowest lane.
    int NeediestLane() const;

    const UnitCooldowns& Cooldowns() const { return _cooldowns; }
    // How many times each unit slot of the level was sent so far.
    const std::vector<int>& UnitsSent() const { return _unitsSent; }

private:
    // Uses one owned item or special attack if the field calls for one.
    bool UseConsumable();
    bool Place(int item, int lane, float x);
    void Fire(int attack);
    bool Owns(int item) const;
    bool OwnsAttack(int attack) const;
    // The enemy nearest the player's border, or null.
    const UnitBaseManager* FrontEnemy(const std::vector<UnitBaseManager*>& enemies) const;

    engine::Ref<LevelManager> _levelManager;
    UnitCooldowns _cooldowns;
    float _consumablePause = 0.0f;
    std::vector<int> _unitsSent;
};
