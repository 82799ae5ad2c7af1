// Drives a World in fixed ticks of game time, whatever the display's frame
// rate: real frame time times the time scale fills an accumulator, and each
// whole tick in it runs one World::Step of exactly TickSeconds of scaled
// time. At time scale 0 no tick runs; the frame steps the world once with no
// scaled time so real-time waits, tweens and the interface go on. A stall
// runs at most MaxTicksPerFrame ticks and drops the rest of the backlog.
// Owned by the app host, one per world; costs nothing beyond the steps.
#pragma once

#include "platform/core/event.h"

#include <cstdint>

namespace engine {

class World;

struct FixedStepClockOptions {
    float tickSeconds = 1.0f / 60.0f;
    int maxTicksPerFrame = 8;
};

class FixedStepClock final {
public:
    explicit FixedStepClock(World& world, FixedStepClockOptions options = {});

    // Runs the world for one display frame of realSeconds; returns the
    // number of ticks it ran.
    int Advance(float realSeconds);

    // Plays real time this many times faster on top of the time scale (a
    // replay watched at 4x); powers of two keep ticks exact.
    float Rate() const { return _rate; }
    void SetRate(float rate) { _rate = rate > 0.0f ? rate : 1.0f; }

    // The next Advance first runs this many ticks at once, past the bound
    // and with nothing drawn between them (a battle re-simulated to where
    // it was); it stops early if time comes to stand still.
    void RunAhead(std::int64_t ticks) { _runAhead = ticks > 0 ? ticks : 0; }

    float TickSeconds() const { return _options.tickSeconds; }
    int MaxTicksPerFrame() const { return _options.maxTicksPerFrame; }
    // Ticks run since the clock was made.
    std::int64_t TickCount() const { return _ticks; }
    // Scaled seconds waiting for the next tick, always below one tick after
    // Advance.
    double Pending() const { return _pending; }
    // How far the display is from the last tick towards the next one, 0..1:
    // what drawing interpolates positions with.
    float Alpha() const;

    // Raised just before each tick, while the world still shows the last
    // tick's state (drawing keeps it to interpolate from).
    Event<> OnBeforeTick;

private:
    World* _world;
    FixedStepClockOptions _options;
    float _rate = 1.0f;
    double _pending = 0.0;
    std::int64_t _ticks = 0;
    std::int64_t _runAhead = 0;
};

}  // namespace engine
