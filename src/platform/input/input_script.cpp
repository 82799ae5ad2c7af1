/*
 * Step methods turn an action into timed events: Start gives the first frame, At queues events on
 * it or on later ones, and _cursor then moves one frame past the last event. The finger methods
 * leave _cursor on their own frame, and Wait moves it without queueing. _last holds the latest
 * queued frame, which FramesLeft counts down to.
 */
#include "platform/input/input_script.h"

#include <algorithm>

namespace engine {

std::int64_t InputScript::Cursor() const {
    // _cursor falls into the past when frames run between steps: with _cursor 5 and NextFrame() 9,
    // the step starts in frame 9.
    return std::max(_cursor, _input->NextFrame());
}

int InputScript::FramesLeft() const {
    // With _last 12 and NextFrame() 10, frames 10, 11 and 12 remain: 12 - 9 = 3. A trailing Wait
    // is not counted, as it leaves _last alone.
    const std::int64_t left = _last - (_input->NextFrame() - 1);
    return static_cast<int>(std::max<std::int64_t>(0, left));
}

std::int64_t InputScript::Start() {
    _cursor = Cursor();
    return _cursor;
}

void InputScript::At(std::int64_t frame, InputEvent e) {
    _last = std::max(_last, frame);
    _input->EnqueueAt(frame, std::move(e));
}

InputScript& InputScript::Tap(Vec2 p, int holdFrames) {
    const std::int64_t f = Start();
    // Press and release must fall in different frames, even for a hold of 0. From frame 10 with
    // hold 1, the release is in 11 and the next step starts in 12.
    const int hold = std::max(1, holdFrames);
    At(f, InputEvent::MouseMove(p));
    At(f, InputEvent::MouseDown(p));
    At(f + hold, InputEvent::MouseUp(p));
    _cursor = f + hold + 1;
    return *this;
}

InputScript& InputScript::Drag(Vec2 from, Vec2 to, int moveFrames) {
    const std::int64_t f = Start();
    const int moves = std::max(1, moveFrames);
    At(f, InputEvent::MouseMove(from));
    At(f, InputEvent::MouseDown(from));
    for (int i = 1; i <= moves; ++i) {
        // i runs from 1 to moves, so the last t is exactly 1 and the pointer reaches `to` one
        // frame before the release. Four moves give 0.25, 0.5, 0.75 and 1.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        At(f + i, InputEvent::MouseMove(Vec2::Lerp(from, to, t)));
    }
    At(f + moves + 1, InputEvent::MouseUp(to));
    _cursor = f + moves + 2;
    return *this;
}

InputScript& InputScript::Wheel(float notches) {
    const std::int64_t f = Start();
    At(f, InputEvent::Wheel(notches));
    _cursor = f + 1;
    return *this;
}

InputScript& InputScript::Back() {
    return PressKey(Key::Escape);
}

InputScript& InputScript::PressKey(Key key, int holdFrames) {
    const std::int64_t f = Start();
    const int hold = std::max(1, holdFrames);
    At(f, InputEvent::KeyDown(key));
    At(f + hold, InputEvent::KeyUp(key));
    _cursor = f + hold + 1;
    return *this;
}

InputScript& InputScript::Type(std::string utf8) {
    const std::int64_t f = Start();
    At(f, InputEvent::Text(std::move(utf8)));
    _cursor = f + 1;
    return *this;
}

InputScript& InputScript::Focus(bool gained) {
    const std::int64_t f = Start();
    At(f, InputEvent::Focus(gained));
    _cursor = f + 1;
    return *this;
}

InputScript& InputScript::Pause(bool paused) {
    const std::int64_t f = Start();
    At(f, InputEvent::Pause(paused));
    _cursor = f + 1;
    return *this;
}

InputScript& InputScript::Wait(int frames) {
    _cursor = Start() + std::max(0, frames);
    return *this;
}

InputScript& InputScript::FingerDown(std::int64_t finger, Vec2 p) {
    At(Start(), InputEvent::Finger(InputEvent::Kind::FingerDown, finger, p));
    return *this;
}

InputScript& InputScript::FingerMove(std::int64_t finger, Vec2 p) {
    At(Start(), InputEvent::Finger(InputEvent::Kind::FingerMove, finger, p));
    return *this;
}

InputScript& InputScript::FingerUp(std::int64_t finger, Vec2 p) {
    At(Start(), InputEvent::Finger(InputEvent::Kind::FingerUp, finger, p));
    return *this;
}

}  // namespace engine
