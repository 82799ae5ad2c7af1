/*
 * Steps an image through its sprites from a coroutine started on enable, raising an event after
 * the last frame and then ending or looping.
 */
#include "presentation/sprite_animation_ui.h"

#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"

#include <algorithm>

void SpriteAnimationUI::Awake() {
    if (!_image) {
        _image = GetComponent<engine::ui::Image>();
    }
}

void SpriteAnimationUI::OnEnable() {
    // Also keeps the division below from being by zero.
    if (Sprites.empty()) {
        engine::Log().warn("SpriteAnimationUI on \"{}\" has no sprites", GetEntity().Name());
        return;
    }
    _lengthPerFrame = AnimationLength / static_cast<float>(Sprites.size());
    StartRoutine(Animate());
    if (_destroyOnFinished) {
        GetWorld().Destroy(&GetEntity(), AnimationLength);
    }
}

engine::Routine SpriteAnimationUI::Animate() {
    // A negative index counts as 0; cast straight to unsigned it would become huge.
    const auto first = static_cast<std::size_t>(std::max(StartSpriteIndex, 0));
    if (first >= Sprites.size()) {
        // Nothing to show; looping over no frames would never yield.
        co_return;
    }
    while (true) {
        for (std::size_t i = first; i < Sprites.size(); ++i) {
            if (engine::ui::Image* image = _image.Get()) {
                image->SetSprite(Sprites[i]);
            }
            engine::WaitRealSeconds wait{_lengthPerFrame};
            co_await wait;
        }
        OnAnimationFinished.Raise();
        // A listener may just have disabled or hidden this component, so the state is checked
        // after the event.
        if (!_loop || !IsActiveAndEnabled()) {
            co_return;
        }
    }
}
