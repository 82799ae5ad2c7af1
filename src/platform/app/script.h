// Scripted play: a JSON list of steps that each wait, then act, so a test or
// a person can drive the game as a player would and take screenshots.
//   wait:  "at": seconds since start | "wait": seconds after the previous
//          step | "until": "Path/To/Element" (shown and interactable), with
//          "timeout" (seconds, default 30)
//   act:   "tap": [x, y] in reference pixels (1920x1080, top-left origin)
//          or "tap": "Path/To/Element" | "back": true |
//          "screenshot": "file.png" | "quit": true
#pragma once

#include "platform/math/vec.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptStep {
    enum class Wait { None, At, After, Until };
    enum class Action { None, TapPoint, TapElement, Back, Screenshot, Quit };

    int number = 0;  // 1-based, as people count steps in messages
    Wait wait = Wait::None;
    double seconds = 0.0;
    std::string untilElement;
    double timeout = 30.0;
    // Skipped, waiting or not, once this element is shown: a script can
    // repeat a move more often than the game may need it ("unless" the
    // victory screen is up).
    std::string unlessElement;
    Action action = Action::None;
    Vec2 point{};
    std::string element;
    std::string file;
};

struct ScriptParseResult {
    std::optional<std::vector<ScriptStep>> steps;
    std::string error;  // "FILE: step N: problem"
};

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName);

}  // namespace engine
