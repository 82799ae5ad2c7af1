// One thing that happened at the keyboard, mouse, touch screen or window,
// already translated out of SDL. Real SDL events and the scripted driver
// both become InputEvents in the Input service's queue, so the game reads the
// same stream whoever feeds it. Positions are screen pixels, top-left origin.
#pragma once

#include "platform/input/key.h"
#include "platform/math/vec.h"

#include <cstdint>
#include <string>

namespace engine {

struct InputEvent {
    enum class Kind : std::uint8_t {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        KeyDown,
        KeyUp,
        Text,
        Focus,
        Pause,
    };

    Kind kind = Kind::MouseMove;
    Vec2 position;
    // Finger kinds: the source's own id for the finger (any value, unique
    // among fingers down at once); Input maps it to a small Touch::fingerId.
    std::int64_t finger = 0;
    // Mouse kinds: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    int button = 0;
    // Mouse kinds: the platform made this up from a finger, which already
    // arrives as a touch of its own, so it must not become a second touch.
    bool fromTouch = false;
    // Wheel: notches, positive away from the player (scrolling up).
    float wheel = 0.0f;
    Key key = Key::None;
    // KeyDown: an auto-repeat of a key already held.
    bool repeat = false;
    // Focus: true when gained. Pause: true when the game goes to the background.
    bool state = false;
    // Text: UTF-8 typed by the player.
    std::string text;

    static InputEvent MouseMove(Vec2 p) { return Make(Kind::MouseMove, p); }
    static InputEvent MouseDown(Vec2 p, int button = 0) {
        InputEvent e = Make(Kind::MouseDown, p);
        e.button = button;
        return e;
    }
    static InputEvent MouseUp(Vec2 p, int button = 0) {
        InputEvent e = Make(Kind::MouseUp, p);
        e.button = button;
        return e;
    }
    static InputEvent Wheel(float notches) {
        InputEvent e;
        e.kind = Kind::Wheel;
        e.wheel = notches;
        return e;
    }
    static InputEvent Finger(Kind kind, std::int64_t finger, Vec2 p) {
        InputEvent e = Make(kind, p);
        e.finger = finger;
        return e;
    }
    static InputEvent KeyDown(Key key, bool repeat = false) {
        InputEvent e;
        e.kind = Kind::KeyDown;
        e.key = key;
        e.repeat = repeat;
        return e;
    }
    static InputEvent KeyUp(Key key) {
        InputEvent e;
        e.kind = Kind::KeyUp;
        e.key = key;
        return e;
    }
    static InputEvent Text(std::string utf8) {
        InputEvent e;
        e.kind = Kind::Text;
        e.text = std::move(utf8);
        return e;
    }
    static InputEvent Focus(bool gained) {
        InputEvent e;
        e.kind = Kind::Focus;
        e.state = gained;
        return e;
    }
    static InputEvent Pause(bool paused) {
        InputEvent e;
        e.kind = Kind::Pause;
        e.state = paused;
        return e;
    }

private:
    static InputEvent Make(Kind kind, Vec2 p) {
        InputEvent e;
        e.kind = kind;
        e.position = p;
        return e;
    }
};

}  // namespace engine
