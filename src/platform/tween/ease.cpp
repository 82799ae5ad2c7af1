/*
 * Maps a progress from 0 to 1 onto a curve value, and converts curves to and from their names.
 * Evaluate settles the ends first, then picks a formula; the in-out curves run at double speed and
 * half height in each half, meeting at 0.5. The back and elastic curves leave the range 0 to 1 on
 * the way, so callers must accept such values.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the back curves: about 10% past the end.
constexpr float kBack = 1.70158f;
// Larger than kBack because the in-out curve halves its height: with this factor the overshoot is
// still about 10% of the full range.
constexpr float kBackInOut = kBack * 1.525f;
// Periods of the elastic curves (three wiggles over the run).
constexpr float kElastic = 2.0f * kPi / 3.0f;
// InOutElastic multiplies this by 20t, so one wave lasts 4.5 / 20 = 0.225 of the run, against 3 /
// 10 = 0.3 for the plain elastic curves.
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out of a power curve: accelerate over the first half, mirror the second.
float InOutPower(float t, float power) {
    // With power 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. Both
    // forms give 0.5 in the middle.
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, power)
                    : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, power);
}

// The position is the enumerator's number, in both directions, so the order must match Ease. A
// name left out would shift those after it and leave an empty one at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InQuad",    "OutQuad",     "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart",  "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned so every tween lands exactly; several formulas
    // (back, expo) are only approximately 0 or 1 there in float.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // The part of the run still to go. An Out curve is its In curve turned round: 1 - In(u).
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return InOutPower(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return InOutPower(t, 3.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            return InOutPower(t, 4.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - u * u * u * u * u;
        case Ease::InOutQuint:
            return InOutPower(t, 5.0f);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InExpo:
            // Just above t = 0 this is about 2^-10, or 0.001, so there is a tiny step up from the
            // pinned 0.
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - u * u);
        case Ease::InOutCirc:
            // The split keeps the roots real: 4t² stays below 1 in the first half, and 4u² is at
            // most 1 in the second.
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - 4.0f * u * u) + 1.0f) * 0.5f;
        case Ease::InBack:
            // The squared term wins early on and pulls the curve below zero: at t = 0.4 it is
            // about -0.1.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0f - (kBack + 1.0f) * u * u * u + kBack * u * u;
        case Ease::InOutBack: {
            const float s = kBackInOut;
            if (t < 0.5f) {
                const float x = 2.0f * t;
                return x * x * ((s + 1.0f) * x - s) * 0.5f;
            }
            // Runs from -1 to 0 over the second half. At -1 the bracket is -1, giving (-1 + 2) *
            // 0.5 = 0.5, where the first half ends.
            const float x = 2.0f * t - 2.0f;
            return (x * x * ((s + 1.0f) * x + s) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            // The shift of 10.75 puts the sine at -1 when t = 1, so the curve arrives at exactly 1
            // in theory.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic: {
            // At t = 0.5 the wave is -1, so the first form gives 0.5 and the second -0.5 + 1, with
            // no jump between them.
            const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
            return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * wave * 0.5f + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this takes OutBounce(0.5) = 0.765625 and gives about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached by a number that is no enumerator; it moves linearly, in line with the name EaseName
    // gives for one past the table.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// The match is exact, including case; an unknown name gives nullopt, leaving the choice of a
// default to the caller.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
