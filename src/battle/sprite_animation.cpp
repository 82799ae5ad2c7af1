/*
 * Steps a renderer through a list of sprites in a coroutine begun by Start. Start fixes the time
 * per frame from the total length and the sprite count, so later changes to AnimationLength do not
 * alter the pace. Each completed pass raises OnAnimationFinished, after which the entity is
 * destroyed, the pass repeats, or the routine ends.
 */
#include "battle/sprite_animation.h"

#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <string>

void SpriteAnimation::ReadFields(engine::FieldReader& fields) {
    fields.Read("spriteDisplay", _spriteDisplay);
    if (fields.Has("sprites")) {
        std::vector<std::string> names;
        fields.Read("sprites", names);
        const engine::World* world = fields.GetWorld();
        const engine::SpriteLibrary* library =
            world != nullptr ? world->GetService<engine::SpriteLibrary>() : nullptr;
        _sprites.clear();
        for (const std::string& name : names) {
            const engine::Sprite* s = library != nullptr ? library->FindSprite(name) : nullptr;
            if (s == nullptr) {
                fields.Error("sprites", "unknown sprite \"" + name + "\"");
            }
            // An unknown name still takes its place as null, so the frame count and the time per
            // frame stay as listed.
            _sprites.push_back(s);
        }
    }
    fields.Read("animationLength", AnimationLength);
    fields.Read("destroyOnFinished", _destroyOnFinished);
    fields.Read("loop", _loop);
    if (!(AnimationLength > 0.0f)) {
        fields.Error("animationLength", "expected seconds above 0");
    }
}

void SpriteAnimation::Awake() {
    if (!_spriteDisplay) {
        _spriteDisplay = GetComponent<engine::SpriteRenderer>();
    }
}

void SpriteAnimation::Start() {
    // Five sprites over 1 s get 0.2 s each. With none, the single wait lasts the full length, so
    // the finish is still reported on time.
    _lengthPerFrame =
        _sprites.empty() ? AnimationLength : AnimationLength / static_cast<float>(_sprites.size());
    StartRoutine(PlayAnimation());
}

engine::Routine SpriteAnimation::PlayAnimation() {
    do {
        const std::size_t frames = _sprites.empty() ? 1 : _sprites.size();
        for (std::size_t i = 0; i < frames; ++i) {
            engine::SpriteRenderer* r = _spriteDisplay.Get();
            if (r != nullptr && i < _sprites.size()) {
                r->SetSprite(_sprites[i]);
            }
            co_await engine::WaitSeconds{_lengthPerFrame};
        }
        // Raised before the destruction so that listeners are told first, and once per pass when
        // looping.
        OnAnimationFinished.Raise();
        // Removed when its last frame has been shown, not on a clock of its
        // own that would run out a frame before the finish is told.
        if (_destroyOnFinished) {
            // Destruction takes precedence over looping: with both set, the animation plays once.
            GetWorld().Destroy(&GetEntity());
            co_return;
        }
    } while (_loop);
}

float SpriteAnimation::LengthInTemplate(const engine::Template& tmpl, float fallback) {
    const auto& d = tmpl.Description();
    const auto components = d.find("components");
    if (components == d.end() || !components->is_array()) {
        return fallback;
    }
    for (const auto& c : *components) {
        if (c.is_object() && c.value("type", std::string()) == "SpriteAnimation") {
            const auto length = c.find("animationLength");
            // A component without a numeric length yields 1, matching the default of
            // AnimationLength, and not the fallback. Keep the two in step.
            return length != c.end() && length->is_number() ? length->get<float>() : 1.0f;
        }
    }
    return fallback;
}
