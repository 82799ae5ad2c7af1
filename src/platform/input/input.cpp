/*
 * Turns a queue of input events, sorted by frame, into touch, button, key and wheel state that
 * stays fixed between Input phases. Once per frame ApplyFrame clears the last frame's changes,
 * applies the events that are due and works out how far each touch moved. An event that would hide
 * a change made in the same frame is put back, together with those behind it, for the next frame.
 * The queries only read the resulting arrays and touch list, while text, key press, focus and
 * pause handlers run in the middle of applying.
 */
#include "platform/input/input.h"

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/runtime/world.h"

#include <algorithm>

namespace engine {

namespace {

// Guards each index into the button arrays, so an unknown button reads as not pressed and changes
// no button state.
bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtonCount;
}

std::size_t KeyIndex(Key key) {
    return static_cast<std::size_t>(key);
}

// None and Count are markers, not keys; excluding both keeps KeyIndex inside arrays of Key::Count
// entries.
bool ValidKey(Key key) {
    return key > Key::None && key < Key::Count;
}

bool Finished(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

// The hook captures a raw pointer, so the service must live for as long as the world can still run
// its Input phase.
Input& Input::Install(World& world) {
    Input* input = world.AddService(std::make_unique<Input>(world));
    world.AddPhaseHook(FramePhase::Input, [input] { input->ApplyFrame(); });
    return *input;
}

Input::Input(World& world) : _world(&world) {}

// --- feeding ------------------------------------------------------------

std::int64_t Input::NextFrame() const {
    // The current frame may already have had its Input phase, so the earliest frame an event can
    // target is the one after it.
    return _world->GetTime().FrameCount() + 1;
}

void Input::Enqueue(InputEvent event) {
    EnqueueAt(NextFrame(), std::move(event));
}

void Input::EnqueueAt(std::int64_t frame, InputEvent event) {
    frame = std::max(frame, NextFrame());
    // Kept sorted by frame; events of the same frame stay in arrival order.
    auto at = std::upper_bound(_queue.begin(), _queue.end(), frame,
                               [](std::int64_t f, const Pending& p) { return f < p.frame; });
    _queue.insert(at, Pending{frame, std::move(event)});
}

void Input::SetScreenSize(int width, int height) {
    _screenWidth = std::max(0, width);
    _screenHeight = std::max(0, height);
}

void Input::SetWindowSize(int width, int height) {
    _windowWidth = std::max(0, width);
    _windowHeight = std::max(0, height);
}

Vec2 Input::MouseToScreen(Vec2 p) const {
    // An unset size is 0, and then the position passes through unscaled, which also avoids
    // dividing by zero. With a window of 800x600 and a screen of 1600x1200, (100, 50) becomes
    // (200, 100).
    if (_windowWidth > 0 && _windowHeight > 0 && _screenWidth > 0 && _screenHeight > 0) {
        return {p.x * static_cast<float>(_screenWidth) / static_cast<float>(_windowWidth),
                p.y * static_cast<float>(_screenHeight) / static_cast<float>(_windowHeight)};
    }
    return p;
}

// --- frame --------------------------------------------------------------

void Input::ApplyFrame() {
    BeginFrame();
    const std::int64_t now = _world->GetTime().FrameCount();
    // Due events leave the queue before the first is applied, because handlers raised by Apply may
    // call Enqueue. What they add is due at now + 1 at the earliest, so it cannot run in this pass
    // or disturb the loop.
    std::vector<InputEvent> due;
    while (!_queue.empty() && _queue.front().frame <= now) {
        due.push_back(std::move(_queue.front().event));
        _queue.pop_front();
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (MustWait(due[i])) {
            // Everything queued is due at now + 1 or later, so putting the
            // rest back at the front keeps the order.
            for (std::size_t j = due.size(); j > i; --j) {
                // Pushing to the front reverses the order, hence the backward loop: if B waits in
                // A, B, C, then C is pushed first and B ends up in front of it.
                _queue.push_front(Pending{now + 1, std::move(due[j - 1])});
            }
            break;
        }
        Apply(due[i]);
    }
    EndFrame();
}

void Input::BeginFrame() {
    // Finished touches go first, because the loop below overwrites the phase that marks them. A
    // touch that ended is therefore visible for exactly the frame it ended in, and its finger id
    // becomes free after that.
    std::erase_if(_touches, [](const TrackedTouch& t) { return Finished(t.touch); });
    for (TrackedTouch& t : _touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        // EndFrame measures the movement from here, however many move events arrive in between.
        t.frameStart = t.touch.position;
    }
    _buttonDown.fill(false);
    _buttonUp.fill(false);
    _keyDown.fill(false);
    _keyUp.fill(false);
    _wheelAxis = 0.0f;
}

void Input::EndFrame() {
    for (TrackedTouch& t : _touches) {
        // A new touch keeps its Began phase and zero delta even if it moved within the same frame;
        // its position is already the latest one.
        if (t.touch.phase == TouchPhase::Began) {
            continue;
        }
        // Moves from x 10 to 12 and then 15 give one delta of 5. A touch that returns to its
        // starting point stays Stationary, and one that ended keeps its phase but still gets its
        // last delta.
        t.touch.deltaPosition = t.touch.position - t.frameStart;
        if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != Vec2{}) {
            t.touch.phase = TouchPhase::Moved;
        }
    }
}

// Looks only at changes already applied this frame, so ApplyFrame must ask again before each
// event. For a quick tap with both events due in frame 8, FingerDown applies in 8 and FingerUp
// waits: the game sees Began in 8, Ended in 9 and no touch in 10.
bool Input::MustWait(const InputEvent& e) const {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::MouseDown: {
            if (ValidButton(e.button) && _buttonUp[static_cast<std::size_t>(e.button)]) {
                return true;
            }
            // The left button also drives a touch, and the finished one must be dropped by
            // BeginFrame before a new press can begin another.
            const TrackedTouch* t = FindTouch(true, 0);
            return e.button == 0 && !e.fromTouch && t != nullptr && Finished(t->touch);
        }
        case K::MouseUp: {
            return ValidButton(e.button) && _buttonDown[static_cast<std::size_t>(e.button)];
        }
        case K::FingerDown: {
            const TrackedTouch* t = FindTouch(false, e.finger);
            return t != nullptr && Finished(t->touch);
        }
        case K::FingerUp:
        case K::FingerCancel: {
            const TrackedTouch* t = FindTouch(false, e.finger);
            return t != nullptr && t->touch.phase == TouchPhase::Began;
        }
        case K::KeyDown:
            return !e.repeat && ValidKey(e.key) && _keyUp[KeyIndex(e.key)];
        case K::KeyUp:
            return ValidKey(e.key) && _keyDown[KeyIndex(e.key)];
        case K::Focus:
        case K::Pause:
            // Losing focus cancels the touches; one that began this frame
            // keeps its Began frame first.
            return (e.kind == K::Focus ? !e.state : e.state) && AnyTouchBeganThisFrame();
        default:
            return false;
    }
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::MouseMove: {
            _mousePosition = e.position;
            if (TrackedTouch* t = FindTouch(true, 0); t != nullptr && !Finished(t->touch)) {
                t->touch.position = e.position;
            }
            break;
        }
        case K::MouseDown: {
            _mousePosition = e.position;
            if (!ValidButton(e.button)) {
                break;
            }
            const auto b = static_cast<std::size_t>(e.button);
            // A repeated press without a release between changes nothing, so Down marks only the
            // step from released to held.
            if (!_buttonHeld[b]) {
                _buttonHeld[b] = true;
                _buttonDown[b] = true;
            }
            // A mouse event made from a finger still sets the button state, but the finger's own
            // events supply the touch.
            if (e.button == 0 && !e.fromTouch && FindTouch(true, 0) == nullptr) {
                BeginTouch(true, 0, e.position);
            }
            break;
        }
        case K::MouseUp: {
            _mousePosition = e.position;
            if (!ValidButton(e.button)) {
                break;
            }
            const auto b = static_cast<std::size_t>(e.button);
            if (_buttonHeld[b]) {
                _buttonHeld[b] = false;
                _buttonUp[b] = true;
            }
            if (e.button == 0 && !e.fromTouch) {
                if (TrackedTouch* t = FindTouch(true, 0); t != nullptr && !Finished(t->touch)) {
                    t->touch.position = e.position;
                    t->touch.phase = TouchPhase::Ended;
                }
            }
            break;
        }
        case K::Wheel:
            // Adds up, so two events of one notch each in a frame read 0.2.
            _wheelAxis += e.wheel * kWheelAxisPerNotch;
            break;
        case K::FingerDown: {
            if (FindTouch(false, e.finger) != nullptr ||
                std::find(_ignoredFingers.begin(), _ignoredFingers.end(), e.finger) !=
                    _ignoredFingers.end()) {
                break;
            }
            const bool othersDown = std::any_of(_touches.begin(), _touches.end(),
                                                [](const auto& t) { return !Finished(t.touch); });
            // The finger is remembered so that another FingerDown from it stays ignored even after
            // the first finger lifts; only its own lift, a cancel or CancelAllTouches clears the
            // entry.
            if (!_multiTouch && othersDown) {
                _ignoredFingers.push_back(e.finger);
                break;
            }
            BeginTouch(false, e.finger, e.position);
            break;
        }
        case K::FingerMove: {
            if (TrackedTouch* t = FindTouch(false, e.finger); t != nullptr && !Finished(t->touch)) {
                t->touch.position = e.position;
            }
            break;
        }
        case K::FingerUp:
        case K::FingerCancel: {
            // Runs whether or not a touch is found, since an ignored finger has none and must be
            // able to start one next time.
            std::erase(_ignoredFingers, e.finger);
            if (TrackedTouch* t = FindTouch(false, e.finger); t != nullptr && !Finished(t->touch)) {
                t->touch.position = e.position;
                t->touch.phase = e.kind == K::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        }
        case K::KeyDown: {
            if (!ValidKey(e.key)) {
                break;
            }
            const std::size_t k = KeyIndex(e.key);
            if (!_keyHeld[k]) {
                _keyHeld[k] = true;
                _keyDown[k] = true;
            }
            // Raised outside the held check, so auto-repeats reach text editing while _keyDown
            // marks only the first press.
            OnKeyPressed.Raise(e.key);
            break;
        }
        case K::KeyUp: {
            if (!ValidKey(e.key)) {
                break;
            }
            const std::size_t k = KeyIndex(e.key);
            if (_keyHeld[k]) {
                _keyHeld[k] = false;
                _keyUp[k] = true;
            }
            break;
        }
        case K::Text:
            if (!e.text.empty()) {
                OnTextInput.Raise(e.text);
            }
            break;
        case K::Focus:
            if (e.state != _focused) {
                _focused = e.state;
                if (!_focused) {
                    // Touches are canceled before the event is raised, so a focus handler already
                    // sees them as Canceled; Pause below keeps the same order.
                    CancelAllTouches();
                }
                OnApplicationFocus.Raise(_focused);
            }
            break;
        case K::Pause:
            if (e.state != _paused) {
                _paused = e.state;
                if (_paused) {
                    CancelAllTouches();
                }
                OnApplicationPause.Raise(_paused);
            }
            break;
    }
}

// May add nothing: with multi-touch off, another unfinished touch blocks the new one. A new touch
// goes to the end of _touches, which keeps GetTouch's indices in the order of going down.
void Input::BeginTouch(bool mouse, std::int64_t source, Vec2 position) {
    const bool othersDown = std::any_of(_touches.begin(), _touches.end(),
                                        [](const auto& t) { return !Finished(t.touch); });
    if (!_multiTouch && othersDown) {
        return;
    }
    int id = kMouseFingerId;
    if (mouse) {
        // A finger already holding the mouse's id keeps it; the mouse waits.
        if (std::any_of(_touches.begin(), _touches.end(),
                        [](const auto& t) { return t.touch.fingerId == kMouseFingerId; })) {
            return;
        }
    } else {
        id = FreeFingerId();
    }
    TrackedTouch t;
    t.touch.fingerId = id;
    t.touch.position = position;
    t.touch.phase = TouchPhase::Began;
    t.mouse = mouse;
    t.source = source;
    t.frameStart = position;
    _touches.push_back(t);
    _mousePosition = position;
}

Input::TrackedTouch* Input::FindTouch(bool mouse, std::int64_t source) {
    for (TrackedTouch& t : _touches) {
        // The mouse has at most one touch, so its source is ignored; a finger must match the id
        // its events carry, not the small fingerId the game sees.
        if (t.mouse == mouse && (mouse || t.source == source)) {
            return &t;
        }
    }
    return nullptr;
}

// The cast only shares the search, which modifies nothing, and the result is const again.
const Input::TrackedTouch* Input::FindTouch(bool mouse, std::int64_t source) const {
    return const_cast<Input*>(this)->FindTouch(mouse, source);
}

// Marks the touches instead of removing them, so the game sees Canceled for the rest of this frame
// and the next BeginFrame drops them.
void Input::CancelAllTouches() {
    for (TrackedTouch& t : _touches) {
        if (!Finished(t.touch)) {
            t.touch.phase = TouchPhase::Canceled;
        }
    }
    _ignoredFingers.clear();
}

bool Input::AnyTouchBeganThisFrame() const {
    return std::any_of(_touches.begin(), _touches.end(),
                       [](const auto& t) { return t.touch.phase == TouchPhase::Began; });
}

// Gives the smallest id not in _touches, so ids 0 and 2 in use yield 1. A touch in its final frame
// still counts as using its id, and the search ends because the list is finite.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(_touches.begin(), _touches.end(),
                                      [id](const auto& t) { return t.touch.fingerId == id; });
        if (!used) {
            return id;
        }
    }
}

// --- queries ------------------------------------------------------------

Touch Input::GetTouch(int index) const {
    GAME_ASSERT(index >= 0 && index < TouchCount(), "touch index out of range");
    return _touches[static_cast<std::size_t>(index)].touch;
}

bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && _buttonHeld[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && _buttonDown[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && _buttonUp[static_cast<std::size_t>(button)];
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse ScrollWheel") {
        return _wheelAxis;
    }
    // Each unknown name is stored once, so asking every frame logs a single warning. The set is
    // mutable because this query is const.
    if (_warnedAxes.find(name) == _warnedAxes.end()) {
        _warnedAxes.emplace(name);
        Log().warn("Input: unknown axis \"{}\" reads 0", name);
    }
    return 0.0f;
}

bool Input::GetKey(Key key) const {
    return ValidKey(key) && _keyHeld[KeyIndex(key)];
}

bool Input::GetKeyDown(Key key) const {
    return ValidKey(key) && _keyDown[KeyIndex(key)];
}

// True only for the frame the release was applied in, since BeginFrame clears _keyUp.
bool Input::GetKeyUp(Key key) const {
    return ValidKey(key) && _keyUp[KeyIndex(key)];
}

}  // namespace engine
