/*
 * Waits for the item's health to report a death, then shuts the item down and plays its break-up.
 * Awake gathers the parts and keeps the effect entity inactive; the death handler activates it and
 * sets _breaking, which opens the gate in FixedUpdate. From then on fixed steps feed
 * PlayAnimation, which keeps its progress in _timer and _currentSpriteIndex and finally destroys
 * the whole entity.
 */
#include "battle/placeable_item_destroyed_effect.h"

#include "battle/health.h"
#include "battle/item_frames.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void PlaceableItemDestroyedEffect::ReadFields(engine::FieldReader& fields) {
    ReadBattleSound(fields, "soundDestroy", _soundDestroy);
    fields.Read("placeableItemSpriteDisplay", _placeableItemSpriteDisplay);
    fields.Read("destroyEffect", _destroyEffect);
    ReadSpriteFrames(fields, "sprites", _sprites);
    fields.Read("timeBetweenFrame", _timeBetweenFrame);
    fields.Read("frameToHidePlaceableItem", _frameToHidePlaceableItem);
    // Negated so that NaN is refused along with zero and negatives, since PlayAnimation derives
    // its frame length from this value.
    if (!(_timeBetweenFrame > 0.0f)) {
        fields.Error("timeBetweenFrame", "expected seconds above 0");
    }
}

void PlaceableItemDestroyedEffect::Awake() {
    if (!_placeableItemSpriteDisplay) {
        _placeableItemSpriteDisplay = GetComponent<engine::SpriteRenderer>();
    }
    _boxCollider = GetComponent<engine::BoxCollider2D>();
    _health = GetComponent<::Health>();
    if (engine::Entity* effect = _destroyEffect.Get()) {
        _destroyEffectSpriteDisplay = effect->GetComponent<engine::SpriteRenderer>();
        effect->SetActive(false);
    }
    if (::Health* health = _health.Get()) {
        _deathSubscription = health->OnDeath.Subscribe([this] { _health_OnDeath(); });
    }
}

void PlaceableItemDestroyedEffect::OnDestroy() {
    _deathSubscription.Reset();
}

void PlaceableItemDestroyedEffect::_health_OnDeath() {
    // Every later hit at 0 reports a death again; the item breaks once.
    _deathSubscription.Reset();
    _breaking = true;
    if (engine::BoxCollider2D* box = _boxCollider.Get()) {
        box->SetEnabled(false);
    }
    // The item's behaviours stop (the crossbow, the drop); what draws it,
    // its body and its health stay.
    std::vector<engine::Component*> components;
    GetEntity().GetComponents(components);
    for (engine::Component* c : components) {
        // This component must skip itself: its own FixedUpdate still has to run the frames and
        // remove the item.
        if (c == this || dynamic_cast<engine::SpriteRenderer*>(c) != nullptr ||
            dynamic_cast<engine::Rigidbody2D*>(c) != nullptr ||
            dynamic_cast<::Health*>(c) != nullptr) {
            continue;
        }
        c->SetEnabled(false);
    }
    if (engine::Entity* effect = _destroyEffect.Get()) {
        effect->SetActive(true);
    }
    PlayBattleSound(GetWorld(), _soundDestroy);
}

void PlaceableItemDestroyedEffect::FixedUpdate() {
    const engine::Entity* effect = _destroyEffect.Get();
    // An assigned effect entity must be active for the frames to advance. Without one the clock
    // runs all the same, so the item is still removed.
    if (_breaking && (effect == nullptr || effect->ActiveInHierarchy())) {
        PlayAnimation(GetTime().FixedDeltaTime());
    }
}

// Advances by at most one frame per call, and a frame appears once its time has run out. With 7
// frames over 0.35 s each takes 0.05 s: frame 0 shows at about 0.05 s, hide index 3 is reached at
// about 0.2 s, and the last frame and the removal come together at about 0.35 s.
void PlaceableItemDestroyedEffect::PlayAnimation(float dt) {
    const int frames = static_cast<int>(_sprites.size());
    // With no frames there is nothing to wait for, and the division below would be by zero.
    if (frames == 0) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    _timer += dt;
    const float frameLength = _timeBetweenFrame / static_cast<float>(frames);
    if (!FrameTimer::Reached(_timer, frameLength)) {
        return;
    }
    engine::SpriteRenderer* display = _destroyEffectSpriteDisplay.Get();
    const auto show = [&](int index) {
        if (display != nullptr && _sprites[static_cast<std::size_t>(index)] != nullptr) {
            display->SetSprite(_sprites[static_cast<std::size_t>(index)]);
        }
    };
    if (_currentSpriteIndex >= frames - 1) {
        show(frames - 1);
        GetWorld().Destroy(&GetEntity());
        return;
    }
    if (static_cast<float>(_currentSpriteIndex) == _frameToHidePlaceableItem) {
        if (engine::SpriteRenderer* own = _placeableItemSpriteDisplay.Get()) {
            own->SetEnabled(false);
        }
    }
    _timer = FrameTimer::Carry(_timer, frameLength);
    show(_currentSpriteIndex);
    ++_currentSpriteIndex;
}
