/*
 * Turns the text of a script into a list of checked steps, or into one message about the first
 * problem found. Each step is read key by key into a ScriptStep, while two counters track how many
 * waits and actions it named; the combination is judged once the keys are read. Shapes, ranges and
 * fixed screen points are settled here, so the runner need not check them again. Whether an
 * element path exists can only be found out during play.
 */
#include "platform/app/script.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string StepError(const std::string& file, int number, const std::string& problem) {
    return fmt::format("{}: step {}: {}", file, number, problem);
}

// The type test comes first because get<double> throws on a value that is not a number.
bool NonNegativeNumber(const Json& v) {
    return v.is_number() && v.get<double>() >= 0.0;
}

// x and y at v[at] and v[at + 1] of an array.
bool ReadXY(const Json& v, std::size_t at, Vec2& out) {
    // The size is tested before indexing, since reading a const JSON array past its end is
    // undefined. Longer arrays are accepted, so wheel and pinch can read their leading x and y
    // with it and check their own length.
    if (!v.is_array() || v.size() < at + 2 || !v[at].is_number() || !v[at + 1].is_number()) {
        return false;
    }
    out = {v[at].get<float>(), v[at + 1].get<float>()};
    return true;
}

// Exactly two numbers, unlike ReadXY, so a stray third value in a drag's end is refused.
bool ReadPoint(const Json& v, Vec2& out) {
    return v.is_array() && v.size() == 2 && ReadXY(v, 0, out);
}

// The edges count as inside: (0, 0) and (1920, 1080) both pass.
bool OnReferenceScreen(Vec2 p) {
    return p.x >= 0 && p.x <= 1920 && p.y >= 0 && p.y <= 1080;
}

// One end of a drag: [x, y] or an element path.
bool ReadEnd(const Json& v, Vec2& point, std::string& element) {
    // A string fills only element and an array fills only point. An empty element afterwards thus
    // means "use the point", which is why an empty path has to be refused here.
    if (v.is_string()) {
        element = v.get<std::string>();
        return !element.empty();
    }
    return ReadPoint(v, point);
}

}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName) {
    // The false argument turns exceptions off; bad JSON comes back as a discarded value instead.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        return {std::nullopt, fileName + ": not valid JSON"};
    }
    if (!doc.is_array()) {
        return {std::nullopt, fileName + ": a script is a JSON list of steps"};
    }
    // Keys outside this set are errors, so a misspelt "timout" is reported rather than silently
    // leaving the default in force. "comment" is accepted but never read, which leaves room for
    // notes in a script.
    static const std::set<std::string> kKeys = {
        "at",   "wait",  "until", "timeout",    "tap",     "back",  "quit",
        "drag", "wheel", "pinch", "screenshot", "comment", "unless"};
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
        // Counts the wait keys instead of stopping at the second one. Each sets step.wait in turn,
        // but a step with more than one is refused below, so the overwritten value never gets out.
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
        // Not counted as a wait: it may stand beside any of them, or beside an action alone.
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
        // Has to come after "until" has been read, because it looks at the wait chosen so far.
        // {"at": 1, "timeout": 5} is refused here, and a timeout of 0 is refused below.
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
        // Counts actions the same way as waits. Each block overwrites step.action, and the final
        // check lets no step with two actions through.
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
        if (s.contains("drag")) {
            ++actions;
            const Json& d = s["drag"];
            // The order matters: the array and its size of 3 are confirmed before d[0] to d[2] are
            // touched. The two ends may be of different kinds, for example from an element to a
            // point.
            if (!d.is_array() || d.size() != 3 || !ReadEnd(d[0], step.point, step.element) ||
                !ReadEnd(d[1], step.toPoint, step.toElement) || !NonNegativeNumber(d[2])) {
                return {std::nullopt,
                        StepError(fileName, n, "\"drag\" needs [FROM, TO, seconds (>= 0)]")};
            }
            // Only ends given as coordinates can be checked now; where an element lies is looked
            // up when the drag starts.
            if ((step.element.empty() && !OnReferenceScreen(step.point)) ||
                (step.toElement.empty() && !OnReferenceScreen(step.toPoint))) {
                return {std::nullopt,
                        StepError(fileName, n, "\"drag\" point lies outside 1920x1080")};
            }
            step.action = ScriptStep::Action::Drag;
            step.duration = d[2].get<double>();
        }
        if (s.contains("wheel")) {
            ++actions;
            const Json& w = s["wheel"];
            // The click count may have either sign, so only its type is checked.
            if (!w.is_array() || w.size() != 3 || !ReadXY(w, 0, step.point) || !w[2].is_number()) {
                return {std::nullopt, StepError(fileName, n, "\"wheel\" needs [x, y, clicks]")};
            }
            if (!OnReferenceScreen(step.point)) {
                return {std::nullopt,
                        StepError(fileName, n, "\"wheel\" point lies outside 1920x1080")};
            }
            step.action = ScriptStep::Action::Wheel;
            step.amount = w[2].get<float>();
        }
        if (s.contains("pinch")) {
            ++actions;
            const Json& p = s["pinch"];
            // A scale of 0 would bring both fingers onto the same point, so it must be above 0. A
            // duration of 0 is allowed.
            if (!p.is_array() || p.size() != 4 || !ReadXY(p, 0, step.point) || !p[2].is_number() ||
                p[2].get<double>() <= 0.0 || !NonNegativeNumber(p[3])) {
                return {
                    std::nullopt,
                    StepError(fileName, n, "\"pinch\" needs [x, y, scale (> 0), seconds (>= 0)]")};
            }
            step.action = ScriptStep::Action::Pinch;
            step.amount = p[2].get<float>();
            step.duration = p[3].get<double>();
            // The widest distance of a finger from the centre, at the start or at the end. Scale
            // 2.5 reaches 250 px, so the centre's x must lie between 250 and 1670. Scale 0.5 still
            // reaches 100 px, because the fingers begin that far out before closing in.
            const float reach = kPinchHalfSpread * std::max(1.0f, step.amount);
            // The fingers move along a horizontal line through the centre, so testing the two
            // outermost points covers the whole path, and the centre's y as well.
            if (!OnReferenceScreen(step.point - Vec2{reach, 0.0f}) ||
                !OnReferenceScreen(step.point + Vec2{reach, 0.0f})) {
                return {std::nullopt,
                        StepError(fileName, n, "\"pinch\" fingers would leave 1920x1080")};
            }
        }
        if (s.contains("back")) {
            ++actions;
            // Compares JSON values, so false, 1 and "true" are all refused.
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
        // A step may lack an action only if it waits: {"wait": 2} is a plain pause. {} and a step
        // with nothing but "comment" or "unless" are refused, as is one with both "tap" and
        // "back".
        if (actions != 1 && !(actions == 0 && step.wait != ScriptStep::Wait::None)) {
            return {
                std::nullopt,
                StepError(fileName, n,
                          actions == 0 ? "a step needs an action (tap, drag, wheel, pinch, back, "
                                         "screenshot, quit)"
                                       : "a step takes one action")};
        }
        steps.push_back(std::move(step));
    }
    // An empty list is a valid script with no steps.
    return {std::move(steps), {}};
}

}  // namespace engine
