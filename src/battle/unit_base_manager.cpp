/*
 * Runs one battle unit as a state machine: it walks until its ray finds a target, swings while one
 * is there, stands frozen for a time, and dies once. Awake gathers the sibling components and
 * PopulateData gives them side and stats; Update then runs the current state's step. ChangeState
 * makes the switches between walking, swinging and freezing, while death arrives through the
 * health's event. Death disables most components and starts the fade-out, whose finish event
 * destroys the entity.
 */
#include "battle/unit_base_manager.h"

#include "battle/battle_content.h"
#include "battle/damage.h"
#include "battle/fadeout_sprite.h"
#include "battle/health.h"
#include "battle/movement.h"
#include "battle/range.h"
#include "battle/rigidbody_force.h"
#include "battle/sprite_animation.h"
#include "core/content_catalogue.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>

namespace {

// The world's own catalogue comes first, the game manager's is the fallback. Null when neither
// exists, which callers must check.
const ContentCatalogue* CatalogueOf(const engine::World* world) {
    if (world != nullptr) {
        if (const auto* c = world->GetService<ContentCatalogue>()) {
            return c;
        }
    }
    return GameManager::Instance != nullptr ? GameManager::Instance->Content() : nullptr;
}

// Clamps instead of failing: with three values, index 5 gives the third and index -1 the first. An
// empty list gives 0.
float StatAt(const std::vector<float>& values, int index) {
    if (values.empty()) {
        return 0.0f;
    }
    return values[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(values.size()) - 1))];
}

}  // namespace

void UnitBaseManager::ReadFields(engine::FieldReader& fields) {
    fields.Read("isPlayer", _isPlayer);
    // The field is optional: when absent, unitData stays as it is and nothing is reported. A name
    // that cannot be resolved sets it to null and reports which of the two causes applies.
    if (fields.Has("unitData")) {
        std::string name;
        fields.Read("unitData", name);
        const ContentCatalogue* catalogue = CatalogueOf(fields.GetWorld());
        unitData = catalogue != nullptr ? catalogue->FindUnit(name) : nullptr;
        if (unitData == nullptr) {
            fields.Error("unitData", catalogue != nullptr
                                         ? "no unit named \"" + name + "\" in the catalogue"
                                         : "the catalogue must be loaded before unit templates");
        }
    }
    fields.Read("cooldownTime", _cooldownTime);
    ReadBattleSound(fields, "soundDeath", _soundDeath);
    fields.Read("moveAnimation", moveAnimation);
    fields.Read("attackAnimation", attackAnimation);
    fields.Read("deathAnimation", deathAnimation);
}

void UnitBaseManager::Awake() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    _animator = GetComponent<engine::Animator>();
    fadeoutSprite = GetComponent<FadeoutSprite>();
    _boxCollider = GetComponent<engine::BoxCollider2D>();
    movement = GetComponent<Movement>();
    range = GetComponent<Range>();
    health = GetComponent<::Health>();
    damage = GetComponent<Damage>();
    rigidbodyForce = GetComponent<RigidbodyForce>();
    // The timer needs the world's time: a default-built one subtracts 0 each frame, so a freeze
    // would never end.
    freezeTimer = Timer(GetWorld().GetTime());
    // Comes after the look-ups because PopulateData writes through those references and skips
    // empty ones. Level 1 is only a default and does not overwrite data already filled in.
    if (!_dataPopulated) {
        PopulateData(_isPlayer, 1);
    }
}

void UnitBaseManager::OnEnable() {
    // The unit may have been disabled while asleep in a swing; updating again lets it judge its
    // state afresh.
    SetUpdating(true);
    // A dead unit does not listen again, so enabling it cannot make it die twice.
    if (::Health* h = health.Get(); h != nullptr && currentState != deathState) {
        _deathSubscription = h->OnDeath.Subscribe([this] { _health_OnDeath(); });
    }
    if (FadeoutSprite* f = fadeoutSprite.Get()) {
        _fadeoutSubscription =
            f->OnFadeoutFinished.Subscribe([this] { _fadeoutSprite_OnFadeoutFinished(); });
    }
    if (engine::Animator* a = _animator.Get()) {
        // The clip decides when the pause begins, by raising this event at a frame of its own.
        _cooldownEvent = a->RegisterEvent("Cooldown", [this] { StartRoutine(Cooldown()); });
    }
}

void UnitBaseManager::Start() {
    // A freeze strike can reach a unit spawned in the same frame; it stays frozen.
    if (currentState != freezeState) {
        ChangeState(moveState);
    }
}

void UnitBaseManager::Update() {
    switch (currentState) {
        case moveState:
            UpdateMovingState();
            break;
        case defaultAttackState:
            UpdateAttackingState();
            break;
        case freezeState:
            UpdateFreezeState();
            break;
        // Death has no step per frame; the fade-out carries it to its end.
        default:
            break;
    }
}

void UnitBaseManager::OnDisable() {
    _deathSubscription.Reset();
    _fadeoutSubscription.Reset();
    _cooldownEvent.Reset();
}

void UnitBaseManager::PopulateData(bool isPlayer, int level) {
    engine::World& world = GetWorld();
    _playerMask = world.GetMask({"Player"});
    _enemyMask = world.GetMask({"Enemy"});
    _isPlayer = isPlayer;

    engine::Transform& t = GetTransform();
    t.SetEulerAngles(isPlayer ? engine::Vec3{} : engine::Vec3{0.0f, 180.0f, 0.0f});
    const int layer = world.NameToLayer(isPlayer ? "Player" : "Enemy");
    if (layer >= 0) {
        GetEntity().SetLayer(layer);
    }
    const engine::Vec2 direction = isPlayer ? _playerDirection : _enemyDirection;
    if (Range* r = range.Get()) {
        // Each side looks only for the other side's layer, so units walk past their own without
        // stopping to attack.
        r->SetTargetLayerMask(isPlayer ? _enemyMask : _playerMask);
        r->SetDirection(direction);
        float front = 0.0f;
        if (const engine::BoxCollider2D* box = _boxCollider.Get()) {
            front = box->Bounds().XMax() - t.Position().x;
        }
        // Starts the ray at the box's leading edge. At x = 2 with the right edge at 2.4, front is
        // 0.4: a player's ray starts at 2.4, an enemy's at 1.6.
        r->SetOffset({isPlayer ? front : -front, 0.0f});
    }
    if (RigidbodyForce* f = rigidbodyForce.Get()) {
        f->DirectionX = direction.x;
        // Kept because a freeze sets Force to 0, and shatter and thaw restore it from here. Force
        // must hold its full value when this is read.
        _rigidbodyForceAmount = f->Force;
    }
    // Rays cast before the next physics step must see this unit on its side
    // and where it stands.
    engine::Physics2D::SyncTransforms(world);
    // Stays 0 when no effect is found; UpdateFreezeState then thaws the unit without an early
    // shatter.
    _freezeSpriteAnimation = 0.0f;
    if (unitData != nullptr) {
        if (const engine::Template* effect =
                FindBattleTemplate(world, unitData->FreezeEffect().ExplosionTemplate())) {
            _freezeSpriteAnimation = SpriteAnimation::LengthInTemplate(*effect, 0.0f);
        }
        // Levels count from 1 and the stat lists from 0, so level 1 reads entry 0. A level beyond
        // a list's end gets its last entry.
        const int i = level - 1;
        if (::Health* h = health.Get()) {
            h->SetCurrentHealth(StatAt(unitData->HealthDB(), i));
        }
        if (Damage* d = damage.Get()) {
            d->SetCurrentDamage(StatAt(unitData->DamageDB(), i));
        }
        if (Movement* m = movement.Get()) {
            m->SetMoveSpeed(StatAt(unitData->SpeedDB(), i));
        }
        if (Range* r = range.Get()) {
            r->SetDistance(StatAt(unitData->AttackDistanceDB(), i));
        }
    }
    _dataPopulated = true;
}

// Death is final, so later requests are ignored. Asking for the state already held is allowed and
// runs its entry step again, which is how a second freeze restarts the first.
void UnitBaseManager::ChangeState(int newState) {
    if (currentState == deathState) {
        return;
    }
    SetUpdating(true);  // a swing's wait ends with its state
    currentState = newState;
    switch (newState) {
        case moveState:
            EnterMoveState();
            break;
        case defaultAttackState:
            EnterDefaultAttackState();
            break;
        case freezeState:
            EnterFreezeState();
            break;
        default:
            break;
    }
}

// Holds the clip on its current frame by setting its speed to 0. The swing's progress stands still
// meanwhile, so the wait lengthens the attack. The animator is fetched again afterwards because it
// may have gone during the wait.
engine::Routine UnitBaseManager::Cooldown() {
    if (engine::Animator* a = _animator.Get()) {
        a->SetSpeed(0.0f);
    }
    co_await engine::WaitSeconds{_cooldownTime};
    if (engine::Animator* a = _animator.Get()) {
        a->SetSpeed(1.0f);
    }
}

::Health* UnitBaseManager::Health() const {
    return health.Get();
}

void UnitBaseManager::_health_OnDeath() {
    // Must be read before the next line overwrites the state.
    const bool wasFrozen = currentState == freezeState;
    // Set ahead of all the steps below, so a ChangeState call made during any of them is refused.
    currentState = deathState;
    _deathSubscription.Reset();

    // The ice shatters as a frozen unit dies, unless it already has.
    if (wasFrozen && !_freezeExplosionStarted) {
        _freezeExplosionStarted = true;
        SpawnFreezeExplosionEffect();
    }
    if (engine::Animator* a = _animator.Get()) {
        // A cooldown may have left the speed at 0 and a freeze the animator disabled; either would
        // keep the death clip from playing.
        if (a->Speed() == 0.0f) {
            a->SetSpeed(1.0f);
        }
        a->SetEnabled(true);
        a->Play(deathAnimation);
    }
    // The corpse keeps only its looks: nothing hits, counts or targets it.
    engine::Entity& e = GetEntity();
    for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
        engine::Component* c = e.GetComponentAt(i);
        // This component stays enabled because its OnDisable would drop the fade-out subscription,
        // and with it the call that destroys the entity.
        if (c == this || dynamic_cast<engine::SpriteRenderer*>(c) != nullptr ||
            dynamic_cast<engine::Animator*>(c) != nullptr ||
            dynamic_cast<engine::Rigidbody2D*>(c) != nullptr) {
            continue;
        }
        c->SetEnabled(false);
    }
    if (FadeoutSprite* f = fadeoutSprite.Get()) {
        // The loop has just disabled this component too, so the fade relies on a routine running
        // on a disabled component.
        f->StartRoutine(f->FadeOut());
    }
    PlayBattleSound(GetWorld(), _soundDeath);
}

void UnitBaseManager::_fadeoutSprite_OnFadeoutFinished() {
    GetWorld().Destroy(&GetEntity());
}

void UnitBaseManager::EnterMoveState() {
    if (engine::Animator* a = _animator.Get()) {
        a->Play(moveAnimation);
    }
}

void UnitBaseManager::EnterDefaultAttackState() {
    if (engine::Animator* a = _animator.Get()) {
        // The blow is not dealt here: a component such as MeleeAttack strikes when the clip raises
        // its "Attack" event.
        a->Play(attackAnimation);
    }
}

void UnitBaseManager::EnterFreezeState() {
    if (engine::Animator* a = _animator.Get()) {
        // Stops the clip, so it cannot reach its hit frame or replace the frozen sprite set below.
        a->SetEnabled(false);
    }
    freezeTimer.TimeLeft = kFreezeDuration;
    // A second freeze starts the whole freeze again, shatter included.
    _freezeExplosionStarted = false;
    if (unitData != nullptr) {
        const auto* library = GetWorld().GetService<engine::SpriteLibrary>();
        const engine::Sprite* frozen =
            library != nullptr ? library->FindSprite(unitData->FreezeEffect().UnitFrozenSprite())
                               : nullptr;
        // If the frozen sprite cannot be found, the unit keeps the frame it was showing.
        if (engine::SpriteRenderer* r = _spriteRenderer.Get(); r != nullptr && frozen != nullptr) {
            r->SetSprite(frozen);
        }
    }
    if (RigidbodyForce* f = rigidbodyForce.Get()) {
        // This is the push the unit's own blows give to others, not one it receives.
        f->Force = 0.0f;
    }
}

void UnitBaseManager::UpdateMovingState() {
    if (Movement* m = movement.Get()) {
        m->Move();
    }
    if (Range* r = range.Get(); r != nullptr && r->TargetVisible()) {
        ChangeState(defaultAttackState);
    }
}

void UnitBaseManager::UpdateAttackingState() {
    // Only a finished swing can end the attack, so the ray is cast only then.
    // Until the swing reaches its end the unit sleeps, and its animator wakes it.
    if (!AttackAnimationFinished()) {
        if (engine::Animator* a = _animator.Get()) {
            SetUpdating(false);
            a->WakeWhenPast(kAttackFinishedFraction, *this);
        }
        return;
    }
    // While a target remains in reach, the state is kept and the clip is not restarted from here.
    if (Range* r = range.Get(); r == nullptr || !r->TargetVisible()) {
        ChangeState(moveState);
    }
}

void UnitBaseManager::UpdateFreezeState() {
    // Starts the shatter half its length before the thaw, so the unit comes free midway through
    // the effect. An effect of 1 s starts once less than 0.5 s is left.
    if (freezeTimer.TimeLeft < _freezeSpriteAnimation * 0.5f && !_freezeExplosionStarted) {
        _freezeExplosionStarted = true;
        SpawnFreezeExplosionEffect();
    }
    // One long frame can jump the whole shatter window: with 0.6 s left, a 1 s effect and a 0.7 s
    // frame, the unit thaws without shattering.
    if (freezeTimer.Elapsed()) {
        _freezeExplosionStarted = false;
        if (engine::Animator* a = _animator.Get()) {
            a->SetEnabled(true);
        }
        // The shatter gave the push back already; a thaw always does.
        if (RigidbodyForce* f = rigidbodyForce.Get()) {
            f->Force = _rigidbodyForceAmount;
        }
        Range* r = range.Get();
        // Looks for a target at once, so a unit thawing in front of an opponent attacks without
        // first taking a step.
        ChangeState(r != nullptr && r->TargetVisible() ? defaultAttackState : moveState);
    }
}

void UnitBaseManager::SpawnFreezeExplosionEffect() {
    if (unitData != nullptr) {
        engine::World& world = GetWorld();
        if (const engine::Template* effect =
                FindBattleTemplate(world, unitData->FreezeEffect().ExplosionTemplate())) {
            const engine::Vec3 p = GetTransform().Position();
            const engine::Vec2 o = unitData->FreezeEffect().ExplosionOffset();
            // The offset is written for a unit facing right and mirrored for the enemy: at x = 4
            // with offset 0.5 the effect appears at 4.5 or 3.5.
            const float x = _isPlayer ? p.x + o.x : p.x - o.x;
            engine::Instantiate(world, *effect, {x, p.y + o.y, 0.0f});
        }
    }
    // Kept outside the effect's conditions, so the push returns even when there is nothing to
    // show.
    if (RigidbodyForce* f = rigidbodyForce.Get()) {
        f->Force = _rigidbodyForceAmount;
    }
}

bool UnitBaseManager::AttackAnimationFinished() const {
    const engine::Animator* a = _animator.Get();
    // Without an animator a swing counts as finished, otherwise the unit could never leave the
    // attack state.
    if (a == nullptr) {
        return true;
    }
    return a->PassFraction() > kAttackFinishedFraction;
}
