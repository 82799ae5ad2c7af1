/*
 * Fires arrows from a small state machine stepped in FixedUpdate: Idle waits for an enemy on the
 * ray, Shooting plays the frames and releases the arrow partway, and ShootCooldown waits before
 * the next round. ChangeState runs the entry step of each state, and all three share _timer, which
 * counts down while waiting and up while shooting. The collider is separate from this cycle: it is
 * off during the drop and comes back on through OnPlaced.
 */
#include "battle/mounted_crossbow.h"

#include "battle/drop_placeable_item_effect.h"
#include "battle/item_frames.h"
#include "battle/range.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void MountedCrossbow::ReadFields(engine::FieldReader& fields) {
    ReadBattleSound(fields, "soundDrawback", _soundDrawback);
    ReadBattleSound(fields, "soundShoot", _soundShoot);
    fields.Read("spriteDisplay", _spriteDisplay);
    ReadSpriteFrames(fields, "attackSprites", _attackSprites);
    fields.Read("attackAnimationLength", _attackAnimationLength);
    fields.Read("timeBetweenShooting", _timeBetweenShooting);
    fields.Read("template", _template);
    fields.Read("arrowStartPosition", _arrowStartPosition);
    // Checked only when the field is given; a shorter list would never reach kShootFrame, so no
    // arrow would leave.
    if (fields.Has("attackSprites") && _attackSprites.size() <= kShootFrame) {
        fields.Error("attackSprites", "a crossbow needs at least six frames to shoot");
    }
    // Written as a negated comparison so that NaN is rejected along with 0 and negatives.
    if (!(_attackAnimationLength > 0.0f)) {
        fields.Error("attackAnimationLength", "expected seconds above 0");
    }
}

void MountedCrossbow::Awake() {
    if (!_spriteDisplay) {
        _spriteDisplay = GetComponent<engine::SpriteRenderer>();
    }
    _boxCollider = GetComponent<engine::BoxCollider2D>();
    _range = GetComponent<Range>();
    _dropPlaceableItemEffect = GetComponentInChildren<DropPlaceableItemEffect>(true);
    if (DropPlaceableItemEffect* drop = _dropPlaceableItemEffect.Get()) {
        _placedSubscription = drop->OnPlaced.Subscribe([this] {
            if (engine::BoxCollider2D* box = _boxCollider.Get()) {
                box->SetEnabled(true);
            }
        });
    }
}

void MountedCrossbow::Start() {
    engine::BoxCollider2D* box = _boxCollider.Get();
    // The offset is relative to the entity: at x 2 with the box ending at 2.6 it is 0.6. It is
    // measured before the box is switched off below.
    if (Range* range = _range.Get(); range != nullptr && box != nullptr) {
        // The ray starts at the crossbow's front.
        range->SetOffset({box->Bounds().XMax() - GetTransform().Position().x, 0.0f});
    }
    // Not to be hit while it falls; it lands with its shape on.
    if (box != nullptr && _dropPlaceableItemEffect) {
        box->SetEnabled(false);
    }
    // Ready at once: the first enemy on the ray is shot at, even mid-fall.
    _currentState = State::Idle;
    // Set directly instead of through ChangeState, whose idle entry would load the full wait.
    _timer = 0.0f;
    _currentSpriteIndex = 0;
}

void MountedCrossbow::FixedUpdate() {
    const float dt = GetTime().FixedDeltaTime();
    switch (_currentState) {
        case State::Idle:
            UpdateIdleState(dt);
            break;
        case State::Shooting:
            UpdateShootingState(dt);
            break;
        case State::ShootCooldown:
            UpdateShootCooldownState(dt);
            break;
    }
}

void MountedCrossbow::ChangeState(State newState) {
    _currentState = newState;
    switch (newState) {
        case State::Idle:
            EnterIdleState();
            break;
        case State::Shooting:
            EnterShootingState();
            break;
        case State::ShootCooldown:
            EnterShootCooldownState();
            break;
    }
}

void MountedCrossbow::EnterIdleState() {
    _currentSpriteIndex = 0;
    _timer = _timeBetweenShooting;
    ShowFrame(0);
}

void MountedCrossbow::EnterShootingState() {
    _timer = 0.0f;
    PlayBattleSound(GetWorld(), _soundDrawback);
}

// Prepares the same wait and first frame as Idle; the two states differ only in what happens when
// the wait ends.
void MountedCrossbow::EnterShootCooldownState() {
    EnterIdleState();
}

void MountedCrossbow::UpdateIdleState(float dt) {
    _timer -= dt;
    // The ray is queried only once the wait is over, and then on each step until an enemy appears.
    if (FrameTimer::Expired(_timer) && EnemyOnRay()) {
        ChangeState(State::Shooting);
    }
}

// Advances at most one frame per fixed step. With six frames over 0.6 s a frame lasts 0.1 s: the
// first is shown after 0.1 s, the sixth after 0.6 s, and the state ends at about 0.7 s.
void MountedCrossbow::UpdateShootingState(float dt) {
    const int frames = FrameCount();
    // Leaving here also keeps the division below from dividing by zero.
    if (frames == 0) {
        ChangeState(State::Idle);
        return;
    }
    _timer += dt;
    const float frameLength = _attackAnimationLength / static_cast<float>(frames);
    if (!FrameTimer::Reached(_timer, frameLength)) {
        return;
    }
    if (_currentSpriteIndex == kShootFrame) {
        Shoot();
    }
    // Tests the frame on display, because _currentSpriteIndex has already wrapped to 0 by then.
    // This gives the last frame its full time on screen.
    if (_shownFrame == frames - 1) {
        ChangeState(EnemyOnRay() ? State::ShootCooldown : State::Idle);
        return;
    }
    _timer = FrameTimer::Carry(_timer, frameLength);
    ShowFrame(_currentSpriteIndex);
    _currentSpriteIndex = (_currentSpriteIndex + 1) % frames;
}

void MountedCrossbow::UpdateShootCooldownState(float dt) {
    _timer -= dt;
    if (FrameTimer::Expired(_timer)) {
        // Falling back to Idle loads the wait again, so an enemy arriving just after this moment
        // is not shot at until it has passed.
        ChangeState(EnemyOnRay() ? State::Shooting : State::Idle);
    }
}

void MountedCrossbow::Shoot() {
    if (_template != nullptr) {
        engine::Entity* start = _arrowStartPosition.Get();
        const engine::Vec3 at =
            start != nullptr ? start->GetTransform().Position() : GetTransform().Position();
        engine::Instantiate(GetWorld(), *_template, at, TemplateRotation(*_template));
    }
    PlayBattleSound(GetWorld(), _soundShoot);
}

bool MountedCrossbow::EnemyOnRay() {
    Range* range = _range.Get();
    return range != nullptr && range->GetTarget() != nullptr;
}

// The index is recorded even if no sprite can be shown, since UpdateShootingState relies on it to
// finish.
void MountedCrossbow::ShowFrame(int index) {
    _shownFrame = index;
    engine::SpriteRenderer* display = _spriteDisplay.Get();
    if (display != nullptr && index >= 0 && index < FrameCount() &&
        _attackSprites[static_cast<std::size_t>(index)] != nullptr) {
        display->SetSprite(_attackSprites[static_cast<std::size_t>(index)]);
    }
}
