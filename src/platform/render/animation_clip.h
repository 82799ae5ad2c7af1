// One animation: sprite frames shown at a frame rate, looping or holding
// the last frame, with events that call named operations when the playhead
// reaches a frame (a unit's blow lands at its attack clip's hit frame).
// Plain data, owned by an Animator; the sprites belong to the SpriteLibrary.
#pragma once

#include "platform/render/sprite.h"

#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    int frame = 0;         // index into the clip's frames
    std::string function;  // operation registered on the Animator by that name
};

struct AnimationClip {
    std::string name;
    std::vector<const Sprite*> frames;
    float frameRate = 12.0f;  // frames a second
    bool loop = true;
    std::vector<AnimationEvent> events;

    // Seconds for one pass over every frame.
    float Length() const {
        return frames.empty() || frameRate <= 0.0f ? 0.0f
                                                   : static_cast<float>(frames.size()) / frameRate;
    }
};

}  // namespace engine
