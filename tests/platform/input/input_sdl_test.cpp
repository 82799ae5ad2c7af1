// SDL events as the program's loop hands them over, built by hand, and what
// the game reads after the next frame.
#include "platform/input/input.h"

#include "support/test_world.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

// The type field is shared by all members of the SDL_Event union, so setting it once also sets it
// for the button event. Pass SDL_TOUCH_MOUSEID as which to imitate a click that SDL derives from a
// finger.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Coordinates are fractions of the touch area from 0 to 1, as SDL reports them, not pixels. The
// default device only has to differ from SDL_MOUSE_TOUCHID, which marks fingers that SDL derives
// from the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = 11;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL carries the wheel step twice, as a whole number and as a float, so both are filled to keep
// the event consistent. The cast truncates: 0.5 would give y 0 and preciseY 0.5.
SDL_Event Wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

// The scancode is the key's position and sym is what the layout makes of it. With sym left at
// SDLK_UNKNOWN only the position is known, and the Escape case expects that to be enough.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
}

// Window events share one SDL type; what happened is told by the nested event field.
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// One SDL event and its effect. The event is built by a function while the test runs, consumed is
// the result expected from HandleSdlEvent, and check reads the input state one frame later.
struct SdlCase {
    const char* name;
    std::function<SDL_Event()> event;
    bool consumed;
    std::function<void(const Input&)> check;
};

// Deriving from TestWorld as well gives each case a world of its own, with World() and Step()
// callable from the test body.
class SdlTranslation : public ::testing::TestWithParam<SdlCase>,
                       public testing_support::TestWorld {};

TEST_P(SdlTranslation, ReachesTheGameAsExpected) {
    const SdlCase& c = GetParam();
    Input& input = Input::Install(World());
    // The finger case depends on this size, since its fractions are multiplied by it.
    input.SetScreenSize(800, 600);
    const SDL_Event e = c.event();
    // The return value is checked before the frame runs; the state is checked only after Step,
    // because the game reads events a frame at a time.
    EXPECT_EQ(input.HandleSdlEvent(&e), c.consumed);
    Step();
    c.check(input);
}

INSTANTIATE_TEST_SUITE_P(
    Input, SdlTranslation,
    ::testing::Values(
        SdlCase{"LeftButtonIsTheMouseTouch",
                [] { return MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20); }, true,
                [](const Input& in) {
                    // A failed ASSERT leaves only this lambda, which is enough to keep GetTouch(0)
                    // from being reached without a touch.
                    ASSERT_EQ(in.TouchCount(), 1);
                    EXPECT_EQ(in.GetTouch(0).fingerId, Input::kMouseFingerId);
                    EXPECT_EQ(in.GetTouch(0).position, (Vec2{10, 20}));
                    EXPECT_TRUE(in.GetMouseButtonDown(0));
                }},
        SdlCase{"RightButtonIsButtonOneAndNoTouch",
                [] { return MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2); }, true,
                [](const Input& in) {
                    // SDL numbers the buttons left 1, middle 2, right 3, while the game uses left
                    // 0, right 1, middle 2. Merely subtracting one would turn right into 2, which
                    // the last check rules out.
                    EXPECT_EQ(in.TouchCount(), 0);
                    EXPECT_TRUE(in.GetMouseButton(1));
                    EXPECT_FALSE(in.GetMouseButton(2));
                }},
        SdlCase{"MouseMadeUpFromAFingerIsNoSecondTouch",
                [] {
                    // SDL can send a mouse click next to the finger event it came from. The button
                    // state still follows it, but counting it as a touch would make one finger
                    // look like two.
                    return MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2,
                                       SDL_TOUCH_MOUSEID);
                },
                true,
                [](const Input& in) {
                    EXPECT_EQ(in.TouchCount(), 0);
                    EXPECT_TRUE(in.GetMouseButton(0));
                }},
        SdlCase{"FingerIsScaledToTheScreen", [] { return Finger(SDL_FINGERDOWN, 0.5f, 0.25f); },
                true,
                [](const Input& in) {
                    // On the 800 by 600 screen, 0.5 of the width is 400 and 0.25 of the height is
                    // 150.
                    ASSERT_EQ(in.TouchCount(), 1);
                    EXPECT_EQ(in.GetTouch(0).position, (Vec2{400, 150}));
                    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
                }},
        SdlCase{"FingerMadeUpFromTheMouseIsIgnored",
                [] { return Finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID); }, true,
                [](const Input& in) { EXPECT_EQ(in.TouchCount(), 0); }},
        SdlCase{"WheelUpIsPositive", [] { return Wheel(1); }, true,
                [](const Input& in) {
                    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), Input::kWheelAxisPerNotch);
                }},
        SdlCase{"FlippedWheelIsTurnedBack", [] { return Wheel(2, SDL_MOUSEWHEEL_FLIPPED); }, true,
                [](const Input& in) {
                    // A flipped wheel reports the opposite sign, so a step of 2 has to arrive as
                    // -2 notches.
                    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"),
                                    -2 * Input::kWheelAxisPerNotch);
                }},
        SdlCase{"EscapeIsBack", [] { return KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE); }, true,
                [](const Input& in) { EXPECT_TRUE(in.BackPressed()); }},
        SdlCase{"PhoneBackButtonIsBack",
                [] { return KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK); }, true,
                [](const Input& in) { EXPECT_TRUE(in.BackPressed()); }},
        SdlCase{"LettersFollowTheLayout",
                // The key in the Q position types 'a' on a French keyboard.
                [] { return KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_a); }, true,
                [](const Input& in) {
                    EXPECT_TRUE(in.GetKeyDown(Key::A));
                    EXPECT_FALSE(in.GetKeyDown(Key::Q));
                }},
        SdlCase{"FocusLostIsSeenButLeftForTheWindow",
                [] { return Window(SDL_WINDOWEVENT_FOCUS_LOST); }, false,
                [](const Input& in) { EXPECT_FALSE(in.HasFocus()); }},
        SdlCase{"BackgroundPausesTheGame",
                [] {
                    // This event has no payload, so the type is all it needs. Like the focus loss
                    // it changes the input state and still returns false, leaving it for others to
                    // handle.
                    SDL_Event e{};
                    e.type = SDL_APP_WILLENTERBACKGROUND;
                    return e;
                },
                false, [](const Input& in) { EXPECT_TRUE(in.ApplicationPaused()); }},
        SdlCase{"OtherEventsAreNotInput",
                [] {
                    // A quit is not input: HandleSdlEvent returns false, and nothing is pending
                    // after the frame.
                    SDL_Event e{};
                    e.type = SDL_QUIT;
                    return e;
                },
                false, [](const Input& in) { EXPECT_EQ(in.PendingCount(), 0u); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputSdl, TextInputReachesListeners) {
    testing_support::TestWorld w;
    Input& input = Input::Install(w.World());
    std::string typed;
    // The listener writes to typed by reference, so typed is declared first and outlives the
    // subscription.
    auto sub = input.OnTextInput.Subscribe([&](const std::string& s) { typed += s; });
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL stores the text in a fixed array inside the event; SDL_strlcpy keeps within its size and
    // ends it with a zero. The letter takes two bytes in UTF-8, so the check also shows that a
    // multi-byte character arrives whole.
    SDL_strlcpy(e.text.text, "ñ!", sizeof(e.text.text));
    EXPECT_TRUE(input.HandleSdlEvent(&e));
    w.Step();
    EXPECT_EQ(typed, "ñ!");
}

// On high-density screens the window reports the mouse in points, the
// renderer draws in pixels.
TEST(InputSdl, MouseIsScaledFromWindowToScreenPixels) {
    testing_support::TestWorld w;
    Input& input = Input::Install(w.World());
    // The screen is twice the window in both directions, so the mouse at 100, 50 in the window is
    // at 200, 100 on the screen.
    input.SetScreenSize(1600, 1200);
    input.SetWindowSize(800, 600);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    input.HandleSdlEvent(&e);
    w.Step();
    EXPECT_EQ(input.MousePosition(), (Vec2{200, 100}));
}

}  // namespace
