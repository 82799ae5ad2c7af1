#include "platform/runtime/fixed_step_clock.h"

#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame times arrive as floats; sums of them may miss a tick boundary by a
// rounding error, which must not cost a whole tick.
constexpr double kEpsilon = 1e-7;

}  // namespace

FixedStepClock::FixedStepClock(World& world, FixedStepClockOptions options)
    : _world(&world), _options(options) {
    _options.maxTicksPerFrame = std::max(1, _options.maxTicksPerFrame);
}

int FixedStepClock::Advance(float realSeconds) {
    int ranAhead = 0;
    while (_runAhead > 0 && _world->GetTime().TimeScale() > 0.0f) {
        --_runAhead;
        OnBeforeTick.Raise();
        _world->Step(_options.tickSeconds / _world->GetTime().TimeScale());
        ++_ticks;
        ++ranAhead;
    }
    _runAhead = 0;
    if (ranAhead > 0) {
        return ranAhead;
    }
    const float real = std::max(0.0f, realSeconds) * _rate;
    float scale = _world->GetTime().TimeScale();
    if (scale <= 0.0f) {
        _world->Step(real);
        return 0;
    }
    const double tick = static_cast<double>(_options.tickSeconds);
    _pending += static_cast<double>(real) * static_cast<double>(scale);
    int ran = 0;
    while (_pending + kEpsilon >= tick) {
        if (ran == _options.maxTicksPerFrame) {
            _pending = std::fmod(_pending, tick);
            break;
        }
        OnBeforeTick.Raise();
        // The world's real time per tick is the tick over the scale, so it
        // sees exactly one tick of scaled time (a power-of-two scale divides
        // and multiplies back without rounding).
        _world->Step(_options.tickSeconds / scale);
        _pending = std::max(0.0, _pending - tick);
        ++ran;
        ++_ticks;
        const float now = _world->GetTime().TimeScale();
        if (now != scale) {
            // What is left of this frame's real time plays at the new scale.
            _pending = now > 0.0f ? _pending / static_cast<double>(scale) * now : 0.0;
            scale = now;
            if (now <= 0.0f) {
                break;
            }
        }
    }
    return ran;
}

float FixedStepClock::Alpha() const {
    const double a = _pending / static_cast<double>(_options.tickSeconds);
    return static_cast<float>(std::clamp(a, 0.0, 1.0));
}

}  // namespace engine
