// Scripted input for tests and demo runs: taps, drags, wheel steps, keys and
// fingers queued on the Input service for the frames they belong to, so a
// test plays the game through the same stream as a player. Steps run one
// after another; each starts where the previous one ended (or next frame).
// Costs nothing at run time: it only fills Input's queue.
#pragma once

#include "platform/input/input.h"

#include <cstdint>
#include <string>

namespace engine {

class InputScript final {
public:
    explicit InputScript(Input& input) : _input(&input) {}

    // Mouse down at p in one frame, up holdFrames later (desktop: a mouse
    // click, which is also the mouse's touch).
    InputScript& Tap(Vec2 p, int holdFrames = 1);
    // Down at from, moveFrames frames of movement ending at to, then up.
    InputScript& Drag(Vec2 from, Vec2 to, int moveFrames = 4);
    // Wheel notches in one frame, positive up.
    InputScript& Wheel(float notches);
    // The back key: down one frame, up the next.
    InputScript& Back();
    InputScript& PressKey(Key key, int holdFrames = 1);
    InputScript& Type(std::string utf8);
    InputScript& Focus(bool gained);
    InputScript& Pause(bool paused);
    // Nothing for frames frames.
    InputScript& Wait(int frames);

    // Fingers for multi-touch: these happen in the current step's frame and
    // do not advance the script, so several fingers can act together; use
    // Wait to move on.
    InputScript& FingerDown(std::int64_t finger, Vec2 p);
    InputScript& FingerMove(std::int64_t finger, Vec2 p);
    InputScript& FingerUp(std::int64_t finger, Vec2 p);

    // The frame the next step would start in.
    std::int64_t Cursor() const;
    // Frames still to run (from the current one) until everything queued so
    // far has been applied.
    int FramesLeft() const;

private:
    std::int64_t Start();
    void At(std::int64_t frame, InputEvent e);

    Input* _input;
    std::int64_t _cursor = 0;
    std::int64_t _last = 0;
};

}  // namespace engine
