// A countdown in scaled seconds, owned by its user and reloaded by writing
// TimeLeft. Elapsed consumes one frame of the world's time; call it at most
// once a frame. It keeps counting below zero.
#pragma once

#include "platform/runtime/time.h"

class Timer final {
public:
    Timer() = default;
    explicit Timer(const engine::Time& time) : _time(&time) {}

    float TimeLeft = 0.0f;

    bool Elapsed() {
        TimeLeft -= _time != nullptr ? _time->DeltaTime() : 0.0f;
        return TimeLeft <= 0.0f;
    }

private:
    const engine::Time* _time = nullptr;
};
