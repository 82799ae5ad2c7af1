// The army screen's portrait of the selected unit: plays its attack once,
// then loops its idle frames, stepped on fixed steps. Frames are looked up
// by the unit's sprite names with _spritePrefix in front (the portrait art
// drawn at the portrait's size), else under the plain names. Lives on the
// portrait's image entity.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <string>
#include <vector>

namespace engine::ui {
class Image;
struct UiSprite;
}  // namespace engine::ui

class UnitData;

class SpriteAnimationUnitUpgradeMenu final : public engine::Component {
public:
    std::string _spritePrefix;
    engine::Ref<engine::ui::Image> _image;

    void FixedUpdate() override;

    void Setup(const UnitData& unit);
    // Shows the sprite at its native size with the unit art's centre pivot;
    // later frames only swap the sprite.
    void SetImageSize(const engine::ui::UiSprite* sprite);
    void PlayAttackAnimation();
    void PlayIdleAnimation();

    bool AttackAnimationPlayed() const { return _attackAnimationPlayed; }
    const engine::ui::UiSprite* Shown() const;

private:
    std::vector<const engine::ui::UiSprite*> Frames(const std::vector<std::string>& names) const;
    void Show(const engine::ui::UiSprite* sprite);

    std::vector<const engine::ui::UiSprite*> _spritesIdle;
    float _idleDuration = 0.0f;
    std::vector<const engine::ui::UiSprite*> _spritesAttack;
    float _attackDuration = 0.0f;
    int _currentSpriteIndex = 0;
    bool _attackAnimationPlayed = false;
    // Seconds since the last frame change.
    float _timer = 0.0f;
};
