// Input's SDL side: turns SDL events into InputEvents for the queue. The only
// place that knows SDL's event layout, key codes and touch conventions.
#include "platform/input/input.h"

#include "platform/core/log.h"

#include <SDL.h>

namespace engine {

namespace {

// Named keys are matched by scancode, the key's physical place, and letters and digits further
// down by keycode. The back button of a phone and Escape give the same key, so game code handles
// both as one. A key with no match gives Key::None, which HandleSdlEvent does not queue.
Key KeyFromSdl(const SDL_Keysym& sym) {
    switch (sym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        default:
            break;
    }
    if (sym.scancode >= SDL_SCANCODE_F1 && sym.scancode <= SDL_SCANCODE_F12) {
        // The offset carries over from SDL's range to Key's, F5 being F1 + 4. This needs F1 to F12
        // to stay consecutive and in order in Key.
        return static_cast<Key>(static_cast<int>(Key::F1) + (sym.scancode - SDL_SCANCODE_F1));
    }
    // Letters and digits by what the key is labelled in the player's layout.
    if (sym.sym >= SDLK_a && sym.sym <= SDLK_z) {
        // Key's letters must likewise stay consecutive from A: SDLK_c is 2 past SDLK_a and gives
        // Key::A + 2.
        return static_cast<Key>(static_cast<int>(Key::A) + (sym.sym - SDLK_a));
    }
    if (sym.sym >= SDLK_0 && sym.sym <= SDLK_9) {
        // Keypad digits have keycodes of their own outside this range, so they end up as
        // Key::None.
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (sym.sym - SDLK_0));
    }
    return Key::None;
}

// SDL numbers buttons 1 left, 2 middle, 3 right, 4 and 5 the side ones.
int ButtonFromSdl(Uint8 button) {
    // The result is not SDL's number less one: right goes from 3 to 1, while middle stays 2.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            // A negative number marks a button without a mapping; HandleSdlEvent drops it.
            return -1;
    }
}

}  // namespace

// Must be given a pointer to an SDL_Event or null. The result tells device input from the rest,
// not whether something was queued: an unmapped key or button returns true with nothing queued,
// while focus and pause changes are queued and still return false.
bool Input::HandleSdlEvent(const void* sdlEvent) {
    if (sdlEvent == nullptr) {
        return false;
    }
    const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
    using K = InputEvent::Kind;
    switch (ev.type) {
        case SDL_MOUSEMOTION: {
            InputEvent e = InputEvent::MouseMove(
                MouseToScreen({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)}));
            // SDL can repeat a finger as mouse events carrying this special mouse id. The flag
            // keeps such an event distinguishable from a real mouse, since the finger also arrives
            // through the finger cases below.
            e.fromTouch = ev.motion.which == SDL_TOUCH_MOUSEID;
            Enqueue(std::move(e));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ButtonFromSdl(ev.button.button);
            if (button < 0) {
                return true;
            }
            const Vec2 p =
                MouseToScreen({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)});
            InputEvent e = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button)
                                                          : InputEvent::MouseUp(p, button);
            e.fromTouch = ev.button.which == SDL_TOUCH_MOUSEID;
            Enqueue(std::move(e));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // preciseY keeps the fractions that smooth wheels and touchpads report; the integer y
            // would lose them.
            float notches = ev.wheel.preciseY;
            // With reversed ("natural") scrolling SDL delivers the opposite sign, so a flipped -1
            // is turned back into 1.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            // A purely sideways scroll has a vertical amount of 0 and queues nothing.
            if (ev.wheel.which != SDL_TOUCH_MOUSEID && notches != 0.0f) {
                Enqueue(InputEvent::Wheel(notches));
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL made up from the mouse: the mouse is already a touch.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return true;
            }
            const K kind = ev.type == SDL_FINGERDOWN ? K::FingerDown
                           : ev.type == SDL_FINGERUP ? K::FingerUp
                                                     : K::FingerMove;
            // The warning is given once, but the event still goes through. Until the size is set,
            // the multiplication below puts the finger at 0 on the unset axis.
            if ((_screenWidth == 0 || _screenHeight == 0) && !_warnedScreenSize) {
                _warnedScreenSize = true;
                Log().warn("Input: a finger touched before the screen size was set");
            }
            // SDL gives finger positions as fractions of the window, so 0.5 on a 1920 pixel wide
            // screen becomes 960.
            const Vec2 p{ev.tfinger.x * static_cast<float>(_screenWidth),
                         ev.tfinger.y * static_cast<float>(_screenHeight)};
            // Finger ids are unique per touch device; fold the device in.
            const auto finger =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(ev.tfinger.fingerId) ^
                                          (static_cast<std::uint64_t>(ev.tfinger.touchId) << 32));
            // The id depends on nothing but the device and finger ids, so down, move and up of one
            // finger agree. Device 2 with finger 3 gives (2 << 32) ^ 3 = 8589934595.
            Enqueue(InputEvent::Finger(kind, finger, p));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyFromSdl(ev.key.keysym);
            // Held keys make SDL repeat the key-down; those repeats are queued too, marked by the
            // second argument of KeyDown.
            if (key != Key::None) {
                Enqueue(ev.type == SDL_KEYDOWN ? InputEvent::KeyDown(key, ev.key.repeat != 0)
                                               : InputEvent::KeyUp(key));
            }
            return true;
        }
        case SDL_TEXTINPUT:
            // Typed text comes separately from the key events, already composed by the layout or
            // input method, so one key press can queue both a KeyDown and a Text.
            Enqueue(InputEvent::Text(ev.text.text));
            return true;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Enqueue(InputEvent::Focus(true));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Enqueue(InputEvent::Focus(false));
                    break;
                // Minimising and restoring queue the same Pause events as a phone app going to the
                // background and returning.
                case SDL_WINDOWEVENT_MINIMIZED:
                    Enqueue(InputEvent::Pause(true));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Enqueue(InputEvent::Pause(false));
                    break;
                default:
                    break;
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            Enqueue(InputEvent::Pause(true));
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            Enqueue(InputEvent::Pause(false));
            return false;
        default:
            return false;
    }
}

// Keeps _textInput in step with SDL's own state. On phones, starting text input normally also
// brings up the on-screen keyboard.
void Input::SetTextInputActive(bool active) {
    _textInput = active;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
