// Drives one fighting unit: gives it its side and its level's statistics,
// then walks until a target is on its ray, attacks while one is there (the
// clip's events land the blows and pause between them), stands frozen when
// the freeze strike hits, and on death plays its death clip, fades out and
// removes the unit. Spawners instantiate UnitData::Template() and then call
// PopulateData(isPlayer, level).
#pragma once

#include "battle/battle_sound.h"
#include "battle/timer.h"
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

class Damage;
class FadeoutSprite;
class Health;
class Movement;
class Range;
class RigidbodyForce;
class UnitData;

class UnitBaseManager final : public engine::Component {
public:
    // How long a frozen unit stands still, in scaled seconds.
    static constexpr float kFreezeDuration = 5.0f;
    // The attack clip counts as finished past this part of its loop.
    static constexpr float kAttackFinishedFraction = 0.9f;

    int LaneIndex = 0;
    // The unit type's record, named in the template by the unit's Name.
    UnitData* unitData = nullptr;
    std::string moveAnimation = "Move";
    std::string attackAnimation = "Attack";
    std::string deathAnimation = "Death";
    int currentState = 1;
    Timer freezeTimer;

    static constexpr int DeathState() { return deathState; }
    static constexpr int MoveState() { return moveState; }
    static constexpr int DefaultAttackState() { return defaultAttackState; }
    static constexpr int FreezeState() { return freezeState; }

    // "isPlayer", "unitData", "cooldownTime", "soundDeath", "moveAnimation",
    // "attackAnimation", "deathAnimation".
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Side and statistics at index level - 1; level is clamped to the arrays.
    void PopulateData(bool isPlayer, int level);
    // Enters a state and runs its entry action. A dead unit stays dead.
    void ChangeState(int newState);
    // Holds the attack clip still for the cooldown, between two blows.
    engine::Routine Cooldown();

    ::Health* Health() const;
    bool IsPlayer() const { return _isPlayer; }
    bool DataPopulated() const { return _dataPopulated; }
    float CooldownTime() const { return _cooldownTime; }

private:
    static constexpr int deathState = 0;
    static constexpr int moveState = 1;
    static constexpr int defaultAttackState = 2;
    static constexpr int freezeState = 3;

    void _health_OnDeath();
    void _fadeoutSprite_OnFadeoutFinished();
    void EnterMoveState();
    void EnterDefaultAttackState();
    void EnterFreezeState();
    void UpdateMovingState();
    void UpdateAttackingState();
    void UpdateFreezeState();
    void SpawnFreezeExplosionEffect();
    bool AttackAnimationFinished() const;

    bool _isPlayer = true;
    float _cooldownTime = 0.0f;
    BattleSound _soundDeath = BattleSound::RegularDeath;

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<FadeoutSprite> fadeoutSprite;
    engine::Ref<engine::BoxCollider2D> _boxCollider;
    engine::Ref<Movement> movement;
    engine::Ref<Range> range;
    engine::Ref<::Health> health;
    engine::Ref<Damage> damage;
    engine::Ref<RigidbodyForce> rigidbodyForce;

    const engine::Vec2 _playerDirection{1.0f, 0.0f};
    const engine::Vec2 _enemyDirection{-1.0f, 0.0f};
    std::uint32_t _playerMask = 0;
    std::uint32_t _enemyMask = 0;
    // Length of the ice-shatter effect's animation (its SpriteAnimation).
    float _freezeSpriteAnimation = 0.0f;
    bool _freezeExplosionStarted = false;
    float _rigidbodyForceAmount = 0.0f;
    bool _dataPopulated = false;
    engine::Subscription _deathSubscription;
    engine::Subscription _fadeoutSubscription;
    engine::Subscription _cooldownEvent;
};
