// Scripts: parsing with messages that name the step, and playing steps with
// their waits against a recording host.
#include "platform/app/script.h"
#include "platform/app/script_runner.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using engine::ParseScript;
using engine::ScriptRunner;

// Failing cases are named after the error they expect ("file: step N: what")
// and their place in the list, since several expect the same error.
struct ByExpectedError {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        const std::string_view message = info.param.message;
        return testing_support::Identifier(message.substr(message.rfind(": ") + 2)) + "_" +
               std::to_string(info.index);
    }
};

struct BadScript {
    const char* text;
    const char* message;
};

void PrintTo(const BadScript& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
}

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NameTheStep) {
    const auto r = ParseScript(GetParam().text, "play.json");
    EXPECT_FALSE(r.steps);
    EXPECT_EQ(r.error, GetParam().message);
}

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
                  "play.json: step 1: a step needs an action (tap, back, screenshot, quit)"},
        BadScript{R"([{"screenshot": ""}])", "play.json: step 1: \"screenshot\" needs a file name"},
        BadScript{R"([{"unless": 3, "back": true}])",
                  "play.json: step 1: \"unless\" needs an element path"}),
    ByExpectedError());

class RecordingHost final : public engine::ScriptHost {
public:
    std::vector<std::string> actions;
    std::map<std::string, ElementState> elements;
    std::string screenshotProblem;

    void TapReference(engine::Vec2 p) override {
        actions.push_back("tap " + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.y)));
    }
    ElementState FindElement(const std::string& path) override {
        auto it = elements.find(path);
        return it == elements.end() ? ElementState{} : it->second;
    }
    void PressBack() override { actions.push_back("back"); }
    std::string Screenshot(const std::string& file) override {
        actions.push_back("shot " + file);
        return screenshotProblem;
    }
    void Quit() override { actions.push_back("quit"); }
};

ScriptRunner Runner(const char* text) {
    auto parsed = ParseScript(text, "s.json");
    EXPECT_TRUE(parsed.steps) << parsed.error;
    return ScriptRunner(*parsed.steps, "s.json");
}

// Ticks at 1/60 s frames until the runner stops or limit seconds passed; returns the time.
double Play(ScriptRunner& runner, RecordingHost& host, double limit = 60.0) {
    double t = 0.0;
    for (int frame = 1; t < limit; ++frame) {
        t = frame / 60.0;
        if (runner.Tick(t, host) != ScriptRunner::Status::Running) {
            break;
        }
    }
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
    EXPECT_NEAR(end, 1.5 + 2.0 / 60.0, 1e-9) << "one step a frame after the waits";
}

TEST(ScriptRunner, UntilHoldsTheStepThenTapsTheElementCentre) {
    auto runner = Runner(R"([{"until": "Popup/Ok", "tap": "Popup/Ok"}])");
    RecordingHost host;
    host.elements["Popup/Ok"] = {true, true, false, {100, 200}};
    for (int i = 1; i <= 30; ++i) {
        runner.Tick(i / 60.0, host);
    }
    EXPECT_TRUE(host.actions.empty()) << "not interactable yet";
    host.elements["Popup/Ok"].interactable = true;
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
    runner.Tick(2 / 60.0, host);
    host.elements["Popup/Won"] = {true, true, false, {}};
    runner.Tick(3 / 60.0, host);
    runner.Tick(4 / 60.0, host);
    EXPECT_EQ(host.actions, (std::vector<std::string>{"tap 10,20", "quit"}));
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Finished);
}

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
    host.screenshotProblem = "disk full";
    Play(runner, host);
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Failed);
    EXPECT_EQ(runner.Error(), GetParam().message);
}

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
        FailingRun{R"([{"screenshot": "x.png"}])", {}, "s.json: step 1: disk full"}),
    ByExpectedError());

TEST(ScriptRunner, TapOnNonInteractableElementGoesThroughWithAWarning) {
    auto runner = Runner(R"([{"tap": "Button"}])");
    RecordingHost host;
    host.elements["Button"] = {true, true, false, {5, 6}};
    Play(runner, host);
    EXPECT_EQ(runner.GetStatus(), ScriptRunner::Status::Finished);
    EXPECT_EQ(host.actions, (std::vector<std::string>{"tap 5,6"}));
}

}  // namespace
