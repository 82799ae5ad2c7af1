// Frame time as the game sees it. Scaled time stops at time scale 0; real
// time always advances. Totals are kept in double so that long runs of small
// frame steps do not drift.
#pragma once

#include <cstdint>

namespace engine {

class Time final {
public:
    // Scaled seconds of this frame; inside a fixed step, the fixed step.
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // Longest scaled frame the simulation accepts; longer frames are cut so a
    // stall never runs dozens of fixed steps at once.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

    double ScaledTime() const { return _inFixedStep ? _fixedTime : _time; }
    // Scaled time of the frame, also inside a fixed step.
    double FrameScaledTime() const { return _time; }
    double RealtimeSinceStartup() const { return _realTime; }
    double TimeSinceLevelLoad() const { return _time - _levelLoadTime; }
    std::int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }
    // Inside the frame's Input phase (taps and keys are being handled).
    bool InInputPhase() const { return _inInputPhase; }
    // Scaled seconds towards the next fixed step; kept with a replay, since
    // where it stands decides which frames step the physics.
    double FixedAccumulator() const { return _fixedAccumulator; }
    void SetFixedAccumulator(double seconds) { _fixedAccumulator = seconds; }

private:
    friend class World;
    friend class SceneManager;

    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1.0f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    double _time = 0.0;
    double _fixedTime = 0.0;
    double _realTime = 0.0;
    double _levelLoadTime = 0.0;
    double _fixedAccumulator = 0.0;
    std::int64_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _inInputPhase = false;
};

}  // namespace engine
