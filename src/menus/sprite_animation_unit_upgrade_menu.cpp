/*
 * Steps a unit's attack frames once and then its idle frames in a loop, by swapping the sprite of
 * one image. Setup loads both frame lists and rewinds; after that FixedUpdate picks the attack or
 * idle stepper by _attackAnimationPlayed. Both steppers share the timer and the frame index, so
 * the hand-over from attack to idle has to leave an index that suits the idle list.
 */
#include "menus/sprite_animation_unit_upgrade_menu.h"

#include "core/unit_data.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_sprite_set.h"

void SpriteAnimationUnitUpgradeMenu::FixedUpdate() {
    if (!_attackAnimationPlayed) {
        PlayAttackAnimation();
    } else {
        PlayIdleAnimation();
    }
}

// _spritePrefix must be set before this call, because the frames are looked up here and not again
// while playing.
void SpriteAnimationUnitUpgradeMenu::Setup(const UnitData& unit) {
    _spritesAttack = Frames(unit.UI().AttackAnimationSprites());
    _attackDuration = unit.UI().AttackAnimationLength();
    _spritesIdle = Frames(unit.UI().IdleAnimationSprites());
    _idleDuration = unit.UI().IdleAnimationLength();
    _attackAnimationPlayed = false;
    _currentSpriteIndex = 0;
    // A unit without attack frames goes straight to its idle loop.
    if (_spritesAttack.empty()) {
        _attackAnimationPlayed = true;
        SetImageSize(_spritesIdle.empty() ? nullptr : _spritesIdle.front());
        return;
    }
    SetImageSize(_spritesAttack.front());
}

void SpriteAnimationUnitUpgradeMenu::SetImageSize(const engine::ui::UiSprite* sprite) {
    engine::ui::Image* image = _image.Get();
    if (image == nullptr) {
        return;
    }
    image->SetSprite(sprite);
    // A null sprite is still passed to the image, but pivot and size stay as they were.
    if (sprite != nullptr) {
        if (auto* rect = image->GetComponent<engine::ui::RectTransform>()) {
            rect->SetPivot({0.5f, 0.5f});
        }
        image->SetNativeSize();
    }
}

void SpriteAnimationUnitUpgradeMenu::PlayAttackAnimation() {
    const int frames = static_cast<int>(_spritesAttack.size());
    if (frames == 0) {
        _attackAnimationPlayed = true;
        return;
    }
    _timer += GetWorld().GetTime().FixedDeltaTime();
    // The duration covers the whole list: 0.8 seconds over 4 frames gives a step of about 0.2
    // seconds.
    if (_timer < _attackDuration / static_cast<float>(frames)) {
        return;
    }
    // The end is told by the sprite on show, as the index has already wrapped: after the last of 4
    // frames it is (3 + 1) % 4 = 0. The check follows the wait, so the last frame stays up for its
    // full step.
    if (Shown() == _spritesAttack.back()) {
        // The idle loop starts on its second frame; the timer runs on.
        SetImageSize(_spritesIdle.empty() ? nullptr : _spritesIdle.front());
        _currentSpriteIndex = 1;
        _attackAnimationPlayed = true;
        return;
    }
    _timer = 0.0f;
    Show(_spritesAttack[static_cast<std::size_t>(_currentSpriteIndex % frames)]);
    _currentSpriteIndex = (_currentSpriteIndex + 1) % frames;
}

void SpriteAnimationUnitUpgradeMenu::PlayIdleAnimation() {
    const int frames = static_cast<int>(_spritesIdle.size());
    if (frames == 0) {
        return;
    }
    _timer += GetWorld().GetTime().FixedDeltaTime();
    if (_timer < _idleDuration / static_cast<float>(frames)) {
        return;
    }
    _timer = 0.0f;
    // The modulo also covers the index 1 left by the attack: a one-frame idle list gives 1 % 1 =
    // 0.
    Show(_spritesIdle[static_cast<std::size_t>(_currentSpriteIndex % frames)]);
    _currentSpriteIndex = (_currentSpriteIndex + 1) % frames;
}

const engine::ui::UiSprite* SpriteAnimationUnitUpgradeMenu::Shown() const {
    const engine::ui::Image* image = _image.Get();
    return image != nullptr ? image->Sprite() : nullptr;
}

std::vector<const engine::ui::UiSprite*> SpriteAnimationUnitUpgradeMenu::Frames(
    const std::vector<std::string>& names) const {
    std::vector<const engine::ui::UiSprite*> out;
    const auto* sprites = GetWorld().GetService<engine::ui::UiSpriteSet>();
    if (sprites == nullptr) {
        return out;
    }
    for (const std::string& name : names) {
        const engine::ui::UiSprite* sprite = sprites->Find(_spritePrefix + name);
        if (sprite == nullptr) {
            sprite = sprites->Find(name);
        }
        // Names found neither way are dropped, so the list can be shorter than names, and the
        // steppers divide the duration by the frames found.
        if (sprite != nullptr) {
            out.push_back(sprite);
        }
    }
    return out;
}

void SpriteAnimationUnitUpgradeMenu::Show(const engine::ui::UiSprite* sprite) {
    if (engine::ui::Image* image = _image.Get()) {
        image->SetSprite(sprite);
    }
}
