// Scripts: parsing with messages that name the step, and playing steps with
// their waits against a recording host.
#include "platform/app/script.h"
#include "platform/app/script_runner.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

using engine::ParseScript;
using engine::ScriptRunner;

// Failing cases are named after the error they expect ("file: step N: what")
// and their place in the list, since several expect the same error.
struct ByExpectedError {
    // A template, so that one namer serves both BadScript and FailingRun; a case type needs no
    // more than a message member.
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        const std::string_view message = info.param.message;
        // Keeps what follows the last ": ", so "s.json: step 1: disk full" gives a name made from
        // "disk full". The + 2 steps over the colon and the space, so a message must contain that
        // pair.
        return testing_support::Identifier(message.substr(message.rfind(": ") + 2)) + "_" +
               std::to_string(info.index);
    }
};

// One faulty script with its whole error message, which is compared exactly and not by a fragment.
struct BadScript {
    const char* text;
    const char* message;
};

void PrintTo(const BadScript& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
}

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NameTheStep) {
    // The script is passed as text; "play.json" is the name that goes in front of the message.
    const auto r = ParseScript(GetParam().text, "play.json");
    EXPECT_FALSE(r.steps);
    EXPECT_EQ(r.error, GetParam().message);
}

// Steps count from 1, so a fault after one good step is reported as step 2. Points are checked
// against 1920x1080: [3, 1100] is too low on the screen. Pinch fingers start 100 to either side of
// the centre and end at 100 times the scale. A centre at x = 50 would start the left finger at
// -50, and scale 10 around x = 960 would end it at -40, so both are refused.
INSTANTIATE_TEST_SUITE_P(
    App, ScriptErrors,
    ::testing::Values(
        BadScript{"[", "play.json: not valid JSON"},
        BadScript{R"({"at": 1})", "play.json: a script is a JSON list of steps"},
        BadScript{R"([{"at": 1, "quit": true}, {"tapp": [1, 2]}])",
                  "play.json: step 2: unknown key \"tapp\""},
        BadScript{R"([{"at": -1, "quit": true}])",
                  "play.json: step 1: \"at\" needs seconds (>= 0)"},
        BadScript{R"([{"at": 1, "wait": 2, "quit": true}])",
                  "play.json: step 1: use only one of \"at\", \"wait\" and \"until\""},
        BadScript{R"([{"tap": [1, 2], "back": true}])",
                  "play.json: step 1: a step takes one action"},
        BadScript{R"([{"tap": [3000, 2]}])",
                  "play.json: step 1: \"tap\" point lies outside 1920x1080"},
        BadScript{R"([{"tap": 5}])", "play.json: step 1: \"tap\" needs [x, y] or an element path"},
        BadScript{R"([{"timeout": 5, "quit": true}])",
                  "play.json: step 1: \"timeout\" only goes with \"until\""},
        BadScript{R"([{}])",
                  "play.json: step 1: a step needs an action (tap, drag, wheel, pinch, back, "
                  "screenshot, quit)"},
        BadScript{R"([{"screenshot": ""}])", "play.json: step 1: \"screenshot\" needs a file name"},
        BadScript{R"([{"unless": 3, "back": true}])",
                  "play.json: step 1: \"unless\" needs an element path"},
        BadScript{R"([{"drag": [[1, 2], [3, 4]]}])",
                  "play.json: step 1: \"drag\" needs [FROM, TO, seconds (>= 0)]"},
        BadScript{R"([{"drag": [[1, 2], "", 1]}])",
                  "play.json: step 1: \"drag\" needs [FROM, TO, seconds (>= 0)]"},
        BadScript{R"([{"drag": [[1, 2, 3], [3, 4], 1]}])",
                  "play.json: step 1: \"drag\" needs [FROM, TO, seconds (>= 0)]"},
        BadScript{R"([{"drag": ["Map", [3, 4], -1]}])",
                  "play.json: step 1: \"drag\" needs [FROM, TO, seconds (>= 0)]"},
        BadScript{R"([{"drag": ["Map", [3, 1100], 1]}])",
                  "play.json: step 1: \"drag\" point lies outside 1920x1080"},
        BadScript{R"([{"wheel": [10, 20]}])", "play.json: step 1: \"wheel\" needs [x, y, clicks]"},
        BadScript{R"([{"wheel": ["Map", 1, 2]}])",
                  "play.json: step 1: \"wheel\" needs [x, y, clicks]"},
        BadScript{R"([{"wheel": [-5, 20, 1]}])",
                  "play.json: step 1: \"wheel\" point lies outside 1920x1080"},
        BadScript{R"([{"pinch": [960, 540, 0, 1]}])",
                  "play.json: step 1: \"pinch\" needs [x, y, scale (> 0), seconds (>= 0)]"},
        BadScript{R"([{"pinch": [960, 540, 2]}])",
                  "play.json: step 1: \"pinch\" needs [x, y, scale (> 0), seconds (>= 0)]"},
        BadScript{R"([{"pinch": [50, 540, 0.5, 1]}])",
                  "play.json: step 1: \"pinch\" fingers would leave 1920x1080"},
        BadScript{R"([{"pinch": [960, 540, 10, 1]}])",
                  "play.json: step 1: \"pinch\" fingers would leave 1920x1080"},
        BadScript{R"([{"wheel": [1, 2, 1], "pinch": [960, 540, 2, 1]}])",
                  "play.json: step 1: a step takes one action"}),
    ByExpectedError());

// A script of one step with the parsed step it must give.
struct GoodStep {
    const char* text;
    engine::ScriptStep expected;
};

void PrintTo(const GoodStep& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
}

// Builds a step from the members that gesture parsing fills and leaves the others at their
// defaults. A point and an element path are alternatives for each end, so callers pass {} or ""
// for the one that the script does not use.
engine::ScriptStep Expected(engine::ScriptStep::Action action, engine::Vec2 point,
                            std::string element, engine::Vec2 toPoint, std::string toElement,
                            float amount, double duration) {
    engine::ScriptStep s;
    s.action = action;
    s.point = point;
    s.element = std::move(element);
    s.toPoint = toPoint;
    s.toElement = std::move(toElement);
    s.amount = amount;
    s.duration = duration;
    return s;
}

class GestureSteps : public ::testing::TestWithParam<GoodStep> {};

TEST_P(GestureSteps, ParseIntoTheirParts) {
    const auto r = ParseScript(GetParam().text, "play.json");
    ASSERT_TRUE(r.steps) << r.error;
    // Guards the front() below, which is undefined on an empty vector.
    ASSERT_EQ(r.steps->size(), 1u);
    const engine::ScriptStep& got = r.steps->front();
    const engine::ScriptStep& want = GetParam().expected;
    EXPECT_EQ(got.action, want.action);
    EXPECT_EQ(got.point, want.point);
    EXPECT_EQ(got.element, want.element);
    EXPECT_EQ(got.toPoint, want.toPoint);
    EXPECT_EQ(got.toElement, want.toElement);
    EXPECT_FLOAT_EQ(got.amount, want.amount);
    EXPECT_DOUBLE_EQ(got.duration, want.duration);
}

using Act = engine::ScriptStep::Action;
// Covers the limits that still pass: y = 1080 lies on the edge and counts as inside, a drag may
// take 0 seconds, and wheel clicks may be negative or fractional. amount holds the clicks of a
// wheel step and the scale of a pinch, and is 0 for a drag.
INSTANTIATE_TEST_SUITE_P(
    App, GestureSteps,
    ::testing::Values(GoodStep{R"([{"drag": [[100, 200], [1900, 50], 0.5]}])",
                               Expected(Act::Drag, {100, 200}, "", {1900, 50}, "", 0, 0.5)},
                      GoodStep{R"([{"wait": 1, "drag": ["Map/Castle", [0, 1080], 0]}])",
                               Expected(Act::Drag, {}, "Map/Castle", {0, 1080}, "", 0, 0)},
                      GoodStep{R"([{"drag": [[10, 20], "Map/Bridge", 2]}])",
                               Expected(Act::Drag, {10, 20}, "", {}, "Map/Bridge", 0, 2)},
                      GoodStep{R"([{"wheel": [960, 540, -2.5]}])",
                               Expected(Act::Wheel, {960, 540}, "", {}, "", -2.5f, 0)},
                      GoodStep{R"([{"pinch": [960, 540, 0.5, 0.25]}])",
                               Expected(Act::Pinch, {960, 540}, "", {}, "", 0.5f, 0.25)}),
    [](const auto& info) { return testing_support::Identifier(info.param.text); });

// Takes the place of the game for a ScriptRunner. Every input call is written to actions as a line
// of text in the order it came, so a test can compare a whole run with a list. The other members
// are the answers the runner gets, which a test sets beforehand or changes between ticks.
class RecordingHost final : public engine::ScriptHost {
public:
    std::vector<std::string> actions;
    // Keyed by element path. The tests fill a state in order: the element exists, is shown, is
    // interactable, and then its centre.
    std::map<std::string, ElementState> elements;
    // What Screenshot returns: text here makes the step fail with it as the reason, and empty
    // means the shot worked.
    std::string screenshotProblem;
    // The machine's clock, moved by the test; nothing: game time only.
    std::optional<double> wall;

    std::optional<double> WallSeconds() const override { return wall; }
    void TapReference(engine::Vec2 p) override {
        // The casts cut off fractions, which is enough because the tests tap at whole-number
        // points.
        actions.push_back("tap " + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.y)));
    }
    ElementState FindElement(const std::string& path) override {
        auto it = elements.find(path);
        // An unknown path gives a default state, which the runner reports as "no element".
        return it == elements.end() ? ElementState{} : it->second;
    }
    // A drag arrives as finger 0, a pinch as fingers 1 and 2.
    void PointerReference(int finger, PointerPhase phase, engine::Vec2 p) override {
        const char* kind = phase == PointerPhase::Down ? "down"
                           : phase == PointerPhase::Up ? "up"
                                                       : "move";
        actions.push_back(std::string(kind) + " " + std::to_string(finger) + " " + Point(p));
    }
    void WheelReference(engine::Vec2 p, float clicks) override {
        actions.push_back("wheel " + Point(p) + " " + std::to_string(static_cast<int>(clicks)));
    }
    void PressBack() override { actions.push_back("back"); }
    std::string Screenshot(const std::string& file) override {
        actions.push_back("shot " + file);
        return screenshotProblem;
    }
    void Quit() override { actions.push_back("quit"); }

    // Rounds to the nearest whole number, since positions along a gesture are calculated and may
    // land just beside it: 299.99997 must be logged as 300.
    static std::string Point(engine::Vec2 p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
};

// The text must be a script that parses, as the steps are dereferenced right after the check.
// ASSERT_TRUE is no option here, because it needs a function that returns void.
ScriptRunner Runner(const char* text) {
    auto parsed = ParseScript(text, "s.json");
    EXPECT_TRUE(parsed.steps) << parsed.error;
    return ScriptRunner(*parsed.steps, "s.json");
}

// Ticks at 1/60 s frames until the runner stops or limit seconds passed; returns the time.
double Play(ScriptRunner& runner, RecordingHost& host, double limit = 60.0) {
    double t = 0.0;
    for (int frame = 1; t < limit; ++frame) {
        // Worked out from the frame number, not added up, so that rounding errors do not build up
        // over a long run.
        t = frame / 60.0;
        if (runner.Tick(t, host) != ScriptRunner::Status::Running) {
            break;
        }
    }
    // Reaching the limit looks the same as stopping, so callers check GetStatus() to tell the two
    // apart.
    return t;
}

TEST(ScriptRunner, WaitsThenActsInOrder) {
    auto runner = Runner(R"([{"at": 1.0, "tap": [960, 540]}, {"wait": 0.5, "back": true},
                              {"screenshot": "a.png"}, {"quit": true}])");
    RecordingHost host;
    const double end = Play(runner, host);
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Finished);
    EXPECT_EQ(host.actions,
              (std::vector<std::string>{"tap 960,540", "back", "shot a.png", "quit"}));
    // The tap comes at 1.0 s and "back" 0.5 s after it, at 1.5 s. The screenshot and quit steps
    // then take one frame each, which makes the end 1.5 + 2/60 s.
    EXPECT_NEAR(end, 1.5 + 2.0 / 60.0, 1e-9) << "one step a frame after the waits";
}

TEST(ScriptRunner, UntilHoldsTheStepThenTapsTheElementCentre) {
    auto runner = Runner(R"([{"until": "Popup/Ok", "tap": "Popup/Ok"}])");
    RecordingHost host;
    // Present and shown but not interactable, which is not enough to end an "until".
    host.elements["Popup/Ok"] = {true, true, false, {100, 200}};
    for (int i = 1; i <= 30; ++i) {
        runner.Tick(i / 60.0, host);
    }
    EXPECT_TRUE(host.actions.empty()) << "not interactable yet";
    host.elements["Popup/Ok"].interactable = true;
    // The wait ends and the tap happens within this same tick. The step has no coordinates, so the
    // point comes from the element's state.
    runner.Tick(31 / 60.0, host);
    EXPECT_EQ(host.actions, (std::vector<std::string>{"tap 100,200"}));
}

TEST(ScriptRunner, UnlessSkipsAStepOnceItsElementIsShownEvenMidWait) {
    auto runner = Runner(R"([{"until": "HUD/Send", "tap": "HUD/Send", "unless": "Popup/Won"},
                              {"wait": 1.0, "tap": [5, 5], "unless": "Popup/Won"},
                              {"quit": true}])");
    RecordingHost host;
    host.elements["HUD/Send"] = {true, true, true, {10, 20}};
    runner.Tick(1 / 60.0, host);
    EXPECT_EQ(host.actions, (std::vector<std::string>{"tap 10,20"})) << "not shown: acts";
    // Starts the one-second wait of the second step, so that the popup below appears in the middle
    // of it.
    runner.Tick(2 / 60.0, host);
    // Shown but not interactable: for "unless", being shown is enough.
    host.elements["Popup/Won"] = {true, true, false, {}};
    runner.Tick(3 / 60.0, host);
    runner.Tick(4 / 60.0, host);
    // The quit has run by 4/60 s, long before the wait could end, and "tap 5,5" is absent: the
    // step was dropped together with the rest of its wait.
    EXPECT_EQ(host.actions, (std::vector<std::string>{"tap 10,20", "quit"}));
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Finished);
}

// A script that parses but fails while running, the elements it finds, and the exact error.
struct FailingRun {
    const char* text;
    std::map<std::string, engine::ScriptHost::ElementState> elements;
    const char* message;
};

void PrintTo(const FailingRun& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
}

class ScriptRunnerFailures : public ::testing::TestWithParam<FailingRun> {};

TEST_P(ScriptRunnerFailures, NameTheStep) {
    auto runner = Runner(GetParam().text);
    RecordingHost host;
    host.elements = GetParam().elements;
    // Set for every case, but it matters just to the script that takes a screenshot.
    host.screenshotProblem = "disk full";
    // Play's limit of 60 s must stay well above the timeouts in the table, or a run would end
    // while still waiting.
    Play(runner, host);
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Failed);
    EXPECT_EQ(runner.Error(), GetParam().message);
}

// A missing element and a hidden one give different messages. The second case also shows that the
// runner goes on to step 2 after a quit, since the host decides what quitting means. In the
// timeout case the host has no wall clock, so 2 s of game time are enough. The drag starts at a
// valid point and fails because of its far end.
INSTANTIATE_TEST_SUITE_P(
    App, ScriptRunnerFailures,
    ::testing::Values(
        FailingRun{R"([{"tap": "HUD/Missing"}])", {}, "s.json: step 1: no element \"HUD/Missing\""},
        FailingRun{R"([{"quit": true}, {"tap": "HUD/Hidden"}])",
                   {{"HUD/Hidden", {true, false, true, {}}}},
                   "s.json: step 2: element \"HUD/Hidden\" is hidden"},
        FailingRun{R"([{"until": "Popup/Never", "timeout": 2, "quit": true}])",
                   {},
                   "s.json: step 1: \"Popup/Never\" was not shown and interactable within 2 s"},
        FailingRun{R"([{"screenshot": "x.png"}])", {}, "s.json: step 1: disk full"},
        FailingRun{R"([{"drag": [[1, 1], "Map/Missing", 1]}])",
                   {},
                   "s.json: step 1: no element \"Map/Missing\""}),
    ByExpectedError());

// A headless run outpaces the machine's clock; an answer from outside the
// game comes in real time, so "until" waits out its timeout on both clocks.
TEST(ScriptRunner, UntilGivesUpOnlyWhenBothClocksPassedItsTimeout) {
    auto runner = Runner(R"([{"until": "Popup/Late", "timeout": 2}, {"tap": [5, 5]}])");
    RecordingHost host;
    // The wall clock stands still at 100 s while game time runs on to about 30 s, fifteen times
    // the timeout, and the step must keep waiting.
    host.wall = 100.0;
    double t = 0.0;
    for (; t < 30.0; t += 1.0 / 60.0) {
        ASSERT_EQ(runner.Tick(t, host), ScriptRunner::Status::Running) << "no real second passed";
    }
    // The element turning up still completes the step, however much game time has gone by.
    host.elements["Popup/Late"] = {true, true, true, {}};
    // The cap of 10 frames keeps a stuck runner from looping forever; the status check below then
    // reports it.
    for (int frame = 0; frame < 10 && runner.Tick(t, host) == ScriptRunner::Status::Running;
         ++frame) {
        t += 1.0 / 60.0;
    }
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Finished) << runner.Error();
    EXPECT_EQ(host.actions, std::vector<std::string>{"tap 5,5"});

    // A step may be a wait alone: "until" needs no action beside it.
    auto never = Runner(R"([{"until": "Popup/Never", "timeout": 2}])");
    RecordingHost waited;
    waited.wall = 100.0;
    // Both waits are measured from this first tick, at game time 0 and wall time 100.
    EXPECT_EQ(never.Tick(0.0, waited), ScriptRunner::Status::Running);
    waited.wall = 102.0;
    EXPECT_EQ(never.Tick(1.0, waited), ScriptRunner::Status::Running) << "one game second";
    // Now both clocks stand exactly 2 s past the start, so reaching the timeout is enough to fail;
    // it need not be exceeded.
    EXPECT_EQ(never.Tick(2.0, waited), ScriptRunner::Status::Failed);
}

// One gesture step as a bare JSON object, with the input expected at its start and end and the
// number of moves in between.
struct GestureRun {
    const char* step;
    std::vector<std::string> begin;  // the first frame's input
    std::vector<std::string> end;    // the last two frames' input
    int moves;                       // move calls, all fingers together
};

void PrintTo(const GestureRun& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.step);
}

class GestureRuns : public ::testing::TestWithParam<GestureRun> {};

// Each gesture plays out in full, one frame of input a tick, before the
// step after it taps.
TEST_P(GestureRuns, PlayOutBeforeTheNextStep) {
    // Puts the step into a list with a tap behind it. The tap marks the point where the runner
    // considers the gesture finished.
    const std::string text = std::string("[") + GetParam().step + R"(, {"tap": [5, 5]}])";
    auto runner = Runner(text.c_str());
    RecordingHost host;
    // Not interactable on purpose: being shown is enough for an element to be the start of a drag.
    host.elements["Map/Castle"] = {true, true, false, {300, 400}};
    Play(runner, host);
    ASSERT_EQ(runner.GetStatus(), ScriptRunner::Status::Finished) << runner.Error();
    const auto& a = host.actions;
    const GestureRun& want = GetParam();
    // Checked before the slices below, whose iterators would otherwise run outside the vector. The
    // + 1 is the closing tap.
    ASSERT_GE(a.size(), want.begin.size() + want.end.size() + 1);
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + want.begin.size()), want.begin);
    // Steps back over the tap, then takes as many entries as the case lists, so these are the
    // calls right before it.
    EXPECT_EQ(std::vector<std::string>(a.end() - 1 - want.end.size(), a.end() - 1), want.end);
    EXPECT_EQ(a.back(), "tap 5,5");
    // rfind with position 0 asks whether the entry begins with "move".
    EXPECT_EQ(std::count_if(a.begin(), a.end(),
                            [](const std::string& s) { return s.rfind("move", 0) == 0; }),
              want.moves);
}

// A drag of 0 seconds still makes one move, so the pointer reaches the end before it lifts. Pinch
// fingers go from 100 beside the centre to 100 times the scale: 2 gives 960 - 200 = 760 and 1160,
// and 0.5 gives 910 and 1010. A quarter second is 15 frames, with one move per finger in each. The
// wheel is a single call without moves.
INSTANTIATE_TEST_SUITE_P(
    App, GestureRuns,
    ::testing::Values(
        // Half a second at 60 frames a second: 30 moves, the last on the end.
        GestureRun{R"({"drag": [[100, 200], [400, 500], 0.5]})",
                   {"down 0 100,200"},
                   {"move 0 400,500", "up 0 400,500"},
                   30},
        GestureRun{R"({"drag": ["Map/Castle", [400, 400], 0]})",
                   {"down 0 300,400"},
                   {"move 0 400,400", "up 0 400,400"},
                   1},
        GestureRun{R"({"wheel": [960, 540, 3]})", {"wheel 960,540 3"}, {}, 0},
        GestureRun{R"({"pinch": [960, 540, 2, 0.25]})",
                   {"down 1 860,540", "down 2 1060,540"},
                   {"move 1 760,540", "move 2 1160,540", "up 1 760,540", "up 2 1160,540"},
                   2 * 15},
        GestureRun{R"({"pinch": [960, 540, 0.5, 0.25]})",
                   {"down 1 860,540", "down 2 1060,540"},
                   {"move 1 910,540", "move 2 1010,540", "up 1 910,540", "up 2 1010,540"},
                   2 * 15}),
    [](const auto& info) { return testing_support::Identifier(info.param.step); });

TEST(ScriptRunner, DragMovesEvenlyAFrameAtATime) {
    auto runner = Runner(R"([{"drag": [[0, 100], [600, 100], 0.1]}])");
    RecordingHost host;
    Play(runner, host);
    // 0.1 s is 6 frames, so each move covers 600 / 6 = 100. The finger goes down at the start
    // point, and the release repeats the last position instead of adding distance.
    EXPECT_EQ(host.actions,
              (std::vector<std::string>{"down 0 0,100", "move 0 100,100", "move 0 200,100",
                                        "move 0 300,100", "move 0 400,100", "move 0 500,100",
                                        "move 0 600,100", "up 0 600,100"}));
}

TEST(ScriptRunner, TapOnNonInteractableElementGoesThroughWithAWarning) {
    auto runner = Runner(R"([{"tap": "Button"}])");
    RecordingHost host;
    // Shown but not interactable. An "until" would wait for such an element and a hidden one would
    // fail the run, but a plain tap is sent to its centre anyway.
    host.elements["Button"] = {true, true, false, {5, 6}};
    Play(runner, host);
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Finished);
    EXPECT_EQ(host.actions, (std::vector<std::string>{"tap 5,6"}));
}

}  // namespace
