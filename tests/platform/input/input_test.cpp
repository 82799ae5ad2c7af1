// Frame-by-frame input state: touches through their phases, one-frame down
// and up flags, multi-touch off, the wheel axis, the back key, text and
// application focus, all fed through the scripted driver.
#include "platform/input/input.h"
#include "platform/input/input_script.h"

#include "platform/core/log.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

// Each test gets a fresh world with its input installed and a script bound to it. A test queues or
// schedules events first, then calls Step and reads the state of that one frame.
class InputTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    // The order matters: the TestWorld base is built before the members, so World() can be used
    // here, and input is declared before script, which needs it.
    InputTest() : input(Input::Install(World())), script(input) {}

    // Phases of every touch this frame, in order.
    std::vector<TouchPhase> Phases() const {
        // Returning the whole list lets one comparison check both the number of touches and their
        // phases.
        std::vector<TouchPhase> out;
        for (int i = 0; i < input.TouchCount(); ++i) {
            out.push_back(input.GetTouch(i).phase);
        }
        return out;
    }

    Input& input;
    engine::InputScript script;
};

using PhaseList = std::vector<TouchPhase>;

TEST_F(InputTest, TapBeginsThenEndsOnLaterFramesAndMouseFlagsLastOneFrame) {
    const Vec2 p{120, 40};
    // The touch is held for two frames: it begins on the first, is stationary on the second, ends
    // on the third and is gone on the fourth.
    script.Tap(p, 2);

    Step();
    ASSERT_EQ(Phases(), PhaseList{TouchPhase::Began});
    EXPECT_EQ(input.GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(input.GetTouch(0).position, p);
    EXPECT_EQ(input.MousePosition(), p);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));

    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Stationary});
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));

    Step();
    // On the frame of the release the touch is still listed, as Ended, while GetMouseButton is
    // already false. Code that wants the release must look at the phase or the up flag.
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Ended});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));

    Step();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(script.FramesLeft(), 0);
}

// A click faster than a frame must still show its Began and its Ended.
TEST_F(InputTest, DownAndUpQueuedForOneFrameAreSpreadOverTwo) {
    const Vec2 p{5, 6};
    // One frame never shows the down and the up of the same button. Frame one takes the mouse down
    // and stops at the mouse up; everything queued behind it waits too, so the order is kept.
    // Frame two takes the mouse up and Return down, and frame three takes Return up.
    input.Enqueue(InputEvent::MouseDown(p));
    input.Enqueue(InputEvent::MouseUp(p));
    input.Enqueue(InputEvent::KeyDown(Key::Return));
    input.Enqueue(InputEvent::KeyUp(Key::Return));

    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Began});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetKeyDown(Key::Return)) << "queued after the deferred mouse up";

    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Ended});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetKeyDown(Key::Return));
    EXPECT_FALSE(input.GetKeyUp(Key::Return));

    Step();
    EXPECT_TRUE(input.GetKeyUp(Key::Return));
    EXPECT_EQ(input.PendingCount(), 0u);
}

TEST_F(InputTest, DragReportsMovedWithDeltaPerFrame) {
    // Three moves over a distance of 30, 60 give 10, 20 each. With the press before them and the
    // release after them the drag takes five frames.
    script.Drag({0, 0}, {30, 60}, 3);
    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Began});
    // A touch that has just begun has no earlier position, so its delta is zero; the release
    // below, at the last position, reports zero as well.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2{});
    for (int i = 1; i <= 3; ++i) {
        Step();
        ASSERT_EQ(Phases(), PhaseList{TouchPhase::Moved}) << "move " << i;
        EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{10, 20}));
        EXPECT_EQ(input.GetTouch(0).position, (Vec2{10.0f * i, 20.0f * i}));
    }
    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Ended});
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2{});
}

TEST_F(InputTest, FingersTakeTheLowestFreeIdAndKeepIt) {
    // Wait moves the script on, so the fingers go down on frame one, the first lifts on frame two,
    // and the third goes down on frame three.
    script.FingerDown(100, {1, 1}).FingerDown(200, {2, 2}).Wait(1);
    script.FingerUp(100, {1, 1}).Wait(1);
    script.FingerDown(300, {3, 3});
    Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // This steps over the frame in which finger 100 is lifted and lands where it is gone. The
    // remaining touch moves to index 0 but keeps id 1, and the new one is added behind it with id
    // 0, so an index must not be used as an id.
    Step(2);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).fingerId, 0) << "finger 300 reuses the freed id";
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    input.SetMultiTouchEnabled(false);
    // Finger 2 goes down while finger 1 holds the only place, and it stays ignored until it lifts,
    // even after finger 1 has gone.
    script.FingerDown(1, {10, 10}).FingerDown(2, {50, 50}).Wait(1);
    script.FingerMove(2, {60, 60}).FingerUp(1, {10, 10}).Wait(1);
    script.FingerMove(2, {70, 70}).Wait(1);
    // Both events share a frame and their order counts: finger 2 has to lift before finger 3 goes
    // down for finger 3 to be the first finger again.
    script.FingerUp(2, {70, 70}).FingerDown(3, {5, 5});

    Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 10}));
    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Ended});
    Step();
    EXPECT_EQ(input.TouchCount(), 0) << "the second finger went down while the first was down";
    Step();
    ASSERT_EQ(input.TouchCount(), 1) << "a finger down after both lifted counts again";
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{5, 5}));
}

TEST_F(InputTest, WheelAxisSumsWithinAFrameAndResets) {
    // Steps of 1 and 2 in one frame add up to 3. The script's wait of two puts the -1 on the third
    // frame, so the second frame shows the axis back at zero.
    input.Enqueue(InputEvent::Wheel(1));
    input.Enqueue(InputEvent::Wheel(2));
    script.Wait(2).Wheel(-1);
    Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 3 * Input::kWheelAxisPerNotch);
    Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -Input::kWheelAxisPerNotch);
    Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

// The line count covers the whole log, so a second warning for the same axis or an unrelated line
// would fail the test.
TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOnce) {
    engine::LogCapture log;
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Horizontal"));
}

TEST_F(InputTest, BackKeyIsPressedForOneFrame) {
    // One call scripts both the press on the first frame and the release on the second; by the
    // third frame no flag is left.
    script.Back();
    Step();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    Step();
    EXPECT_FALSE(input.BackPressed());
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    Step();
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
}

TEST_F(InputTest, TextAndKeyRepeatsReachTextFieldsButNotKeyDown) {
    std::vector<std::string> typed;
    std::vector<Key> pressed;
    auto textSub = input.OnTextInput.Subscribe([&](const std::string& s) { typed.push_back(s); });
    auto keySub = input.OnKeyPressed.Subscribe([&](Key k) { pressed.push_back(k); });

    script.Type("é").Wait(0);
    // The press lands on the second step and the repeat on the third, after the text has arrived
    // on the first.
    input.EnqueueAt(script.Cursor(), InputEvent::KeyDown(Key::Backspace));
    input.EnqueueAt(script.Cursor() + 1, InputEvent::KeyDown(Key::Backspace, true));
    Step();
    EXPECT_EQ(typed, std::vector<std::string>{"é"});
    Step();
    EXPECT_TRUE(input.GetKeyDown(Key::Backspace));
    Step();
    EXPECT_FALSE(input.GetKeyDown(Key::Backspace)) << "a repeat is not a new press";
    EXPECT_TRUE(input.GetKey(Key::Backspace));
    // Listeners hear the repeat as well, so holding Backspace can go on deleting, while GetKeyDown
    // reports only the first press.
    EXPECT_EQ(pressed, (std::vector<Key>{Key::Backspace, Key::Backspace}));
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndIsReportedOnce) {
    std::vector<bool> focus;
    std::vector<bool> pause;
    auto f = input.OnApplicationFocus.Subscribe([&](bool v) { focus.push_back(v); });
    auto p = input.OnApplicationPause.Subscribe([&](bool v) { pause.push_back(v); });

    // The finger and the focus loss arrive together: the touch still gets its Began frame.
    input.Enqueue(InputEvent::Finger(InputEvent::Kind::FingerDown, 7, {1, 1}));
    input.Enqueue(InputEvent::Focus(false));
    // The second loss changes nothing, so the listener must still hear of it only once.
    input.Enqueue(InputEvent::Focus(false));
    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Began});
    // The focus loss is put off together with its callback, so listeners do not hear of it before
    // the touch is cancelled.
    EXPECT_TRUE(focus.empty());
    Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Canceled});
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_FALSE(input.HasFocus());

    // The three changes take place within the next three frames. Finger 7 never sends an up event,
    // yet its touch does not come back with the focus.
    script.Focus(true).Pause(true).Pause(false);
    Step(3);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(pause, (std::vector<bool>{true, false}));
}

}  // namespace
