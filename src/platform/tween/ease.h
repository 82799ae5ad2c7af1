// Easing curves for tweens: linear and the in/out/in-out forms of the quad,
// cubic, quart, quint, sine, expo, circ, back, elastic and bounce families.
// Pure functions of normalised time, owned by nobody; a few flops each.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1, so a tween
// lands on its end value; back and elastic overshoot in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in 0..1; t outside that range is clamped.
float Evaluate(Ease ease, float t);

// The designer's name of an ease ("OutBack"), and back.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
