#include "platform/app/script.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string StepError(const std::string& file, int number, const std::string& problem) {
    return fmt::format("{}: step {}: {}", file, number, problem);
}

bool NonNegativeNumber(const Json& v) {
    return v.is_number() && v.get<double>() >= 0.0;
}

}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        return {std::nullopt, fileName + ": not valid JSON"};
    }
    if (!doc.is_array()) {
        return {std::nullopt, fileName + ": a script is a JSON list of steps"};
    }
    static const std::set<std::string> kKeys = {"at",   "wait", "until",      "timeout", "tap",
                                                "back", "quit", "screenshot", "comment", "unless"};
    std::vector<ScriptStep> steps;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const Json& s = doc[i];
        if (!s.is_object()) {
            return {std::nullopt, StepError(fileName, n, "a step is a JSON object")};
        }
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (kKeys.count(it.key()) == 0) {
                return {std::nullopt, StepError(fileName, n, "unknown key \"" + it.key() + "\"")};
            }
        }
        ScriptStep step;
        step.number = n;
        int waits = 0;
        if (s.contains("at")) {
            ++waits;
            if (!NonNegativeNumber(s["at"])) {
                return {std::nullopt, StepError(fileName, n, "\"at\" needs seconds (>= 0)")};
            }
            step.wait = ScriptStep::Wait::At;
            step.seconds = s["at"].get<double>();
        }
        if (s.contains("wait")) {
            ++waits;
            if (!NonNegativeNumber(s["wait"])) {
                return {std::nullopt, StepError(fileName, n, "\"wait\" needs seconds (>= 0)")};
            }
            step.wait = ScriptStep::Wait::After;
            step.seconds = s["wait"].get<double>();
        }
        if (s.contains("unless")) {
            if (!s["unless"].is_string() || s["unless"].get<std::string>().empty()) {
                return {std::nullopt, StepError(fileName, n, "\"unless\" needs an element path")};
            }
            step.unlessElement = s["unless"].get<std::string>();
        }
        if (s.contains("until")) {
            ++waits;
            if (!s["until"].is_string() || s["until"].get<std::string>().empty()) {
                return {std::nullopt, StepError(fileName, n, "\"until\" needs an element path")};
            }
            step.wait = ScriptStep::Wait::Until;
            step.untilElement = s["until"].get<std::string>();
        }
        if (s.contains("timeout")) {
            if (step.wait != ScriptStep::Wait::Until) {
                return {std::nullopt,
                        StepError(fileName, n, "\"timeout\" only goes with \"until\"")};
            }
            if (!s["timeout"].is_number() || s["timeout"].get<double>() <= 0.0) {
                return {std::nullopt, StepError(fileName, n, "\"timeout\" needs seconds (> 0)")};
            }
            step.timeout = s["timeout"].get<double>();
        }
        if (waits > 1) {
            return {std::nullopt,
                    StepError(fileName, n, "use only one of \"at\", \"wait\" and \"until\"")};
        }
        int actions = 0;
        if (s.contains("tap")) {
            ++actions;
            const Json& t = s["tap"];
            if (t.is_string() && !t.get<std::string>().empty()) {
                step.action = ScriptStep::Action::TapElement;
                step.element = t.get<std::string>();
            } else if (t.is_array() && t.size() == 2 && t[0].is_number() && t[1].is_number()) {
                step.action = ScriptStep::Action::TapPoint;
                step.point = {t[0].get<float>(), t[1].get<float>()};
                if (step.point.x < 0 || step.point.x > 1920 || step.point.y < 0 ||
                    step.point.y > 1080) {
                    return {std::nullopt,
                            StepError(fileName, n, "\"tap\" point lies outside 1920x1080")};
                }
            } else {
                return {std::nullopt,
                        StepError(fileName, n, "\"tap\" needs [x, y] or an element path")};
            }
        }
        if (s.contains("back")) {
            ++actions;
            if (s["back"] != true) {
                return {std::nullopt, StepError(fileName, n, "\"back\" takes true")};
            }
            step.action = ScriptStep::Action::Back;
        }
        if (s.contains("quit")) {
            ++actions;
            if (s["quit"] != true) {
                return {std::nullopt, StepError(fileName, n, "\"quit\" takes true")};
            }
            step.action = ScriptStep::Action::Quit;
        }
        if (s.contains("screenshot")) {
            ++actions;
            if (!s["screenshot"].is_string() || s["screenshot"].get<std::string>().empty()) {
                return {std::nullopt, StepError(fileName, n, "\"screenshot\" needs a file name")};
            }
            step.action = ScriptStep::Action::Screenshot;
            step.file = s["screenshot"].get<std::string>();
        }
        if (actions != 1 && !(actions == 0 && step.wait != ScriptStep::Wait::None)) {
            return {std::nullopt,
                    StepError(fileName, n,
                              actions == 0 ? "a step needs an action (tap, back, screenshot, quit)"
                                           : "a step takes one action")};
        }
        steps.push_back(std::move(step));
    }
    return {std::move(steps), {}};
}

}  // namespace engine
