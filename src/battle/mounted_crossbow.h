// A stationary turret the player drops into a lane: it looks along its ray
// for enemy units and, while one is there, plays its shooting frames and
// looses an arrow at the sixth. Runs on fixed steps, so its timing is the
// same at any frame rate and stops while time stands still. Its shape is
// off while it falls into place, so nothing can hit it before it lands.
#pragma once

#include "battle/battle_sound.h"
#include "platform/core/event.h"
#include "platform/render/sprite.h"
#include "platform/runtime/component.h"

#include <cstdint>
#include <vector>

namespace engine {
class BoxCollider2D;
class Entity;
class SpriteRenderer;
class Template;
}  // namespace engine

class DropPlaceableItemEffect;
class Range;

class MountedCrossbow final : public engine::Component {
public:
    enum class State : std::int32_t { Idle = 0, Shooting = 1, ShootCooldown = 2 };
    // The frame index at which the arrow leaves.
    static constexpr int kShootFrame = 5;

    // "soundDrawback", "soundShoot", "spriteDisplay", "attackSprites",
    // "attackAnimationLength", "timeBetweenShooting", "template",
    // "arrowStartPosition".
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void ChangeState(State newState);
    void Shoot();

    void EnterIdleState();
    void EnterShootingState();
    void EnterShootCooldownState();
    void UpdateIdleState(float dt);
    void UpdateShootingState(float dt);
    void UpdateShootCooldownState(float dt);

    State CurrentState() const { return _currentState; }
    int CurrentSpriteIndex() const { return _currentSpriteIndex; }
    int FrameCount() const { return static_cast<int>(_attackSprites.size()); }
    float AttackAnimationLength() const { return _attackAnimationLength; }
    void SetAttackAnimationLength(float seconds) { _attackAnimationLength = seconds; }
    float TimeBetweenShooting() const { return _timeBetweenShooting; }
    void SetTimeBetweenShooting(float seconds) { _timeBetweenShooting = seconds; }
    // The frame now shown, as an index into the shooting frames (-1: none).
    int ShownFrame() const { return _shownFrame; }

private:
    bool EnemyOnRay();
    void ShowFrame(int index);

    BattleSound _soundDrawback = BattleSound::CrossbowDrawback;
    BattleSound _soundShoot = BattleSound::CrossbowShooting;
    engine::Ref<engine::SpriteRenderer> _spriteDisplay;
    std::vector<const engine::Sprite*> _attackSprites;
    float _attackAnimationLength = 0.8f;
    float _timeBetweenShooting = 1.0f;
    const engine::Template* _template = nullptr;
    engine::Ref<engine::Entity> _arrowStartPosition;

    engine::Ref<engine::BoxCollider2D> _boxCollider;
    engine::Ref<Range> _range;
    engine::Ref<DropPlaceableItemEffect> _dropPlaceableItemEffect;

    int _currentSpriteIndex = 0;
    float _timer = 0.0f;
    State _currentState = State::Idle;
    int _shownFrame = 0;
    engine::Subscription _placedSubscription;
};
