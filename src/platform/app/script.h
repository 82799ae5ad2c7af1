// Scripted play: a JSON list of steps that each wait, then act, so a test or
// a person can drive the game as a player would and take screenshots.
//   wait:  "at": seconds since start | "wait": seconds after the previous
//          step | "until": "Path/To/Element" (shown and interactable), with
//          "timeout" (seconds, default 30)
//   act:   "tap": [x, y] in reference pixels (1920x1080, top-left origin)
//          or "tap": "Path/To/Element" | "back": true |
//          "screenshot": "file.png" | "quit": true |
//          "drag": [FROM, TO, seconds], each end [x, y] or an element path:
//          the mouse's finger goes down at FROM, glides to TO, lifts there |
//          "wheel": [x, y, clicks]: the pointer goes to (x, y) and the wheel
//          turns, positive up (zooms in) |
//          "pinch": [x, y, scale, seconds]: two fingers 200 px apart about
//          (x, y) spread (scale > 1) or close by scale, then lift
//   A drag or pinch ends, and the next step starts, once its fingers lifted.
#pragma once

#include "platform/math/vec.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptStep {
    enum class Wait { None, At, After, Until };
    enum class Action { None, TapPoint, TapElement, Back, Screenshot, Quit, Drag, Wheel, Pinch };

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
    // tap and drag's start (element when set, else point), wheel's pointer,
    // pinch's centre.
    Vec2 point{};
    std::string element;
    // drag's end: toElement when set, else toPoint.
    Vec2 toPoint{};
    std::string toElement;
    // wheel: notches; pinch: the factor the fingers' distance changes by.
    float amount = 0.0f;
    // Seconds a drag or pinch takes.
    double duration = 0.0;
    std::string file;
};

// Half the distance between a scripted pinch's fingers as they go down,
// in reference pixels.
inline constexpr float kPinchHalfSpread = 100.0f;

struct ScriptParseResult {
    std::optional<std::vector<ScriptStep>> steps;
    std::string error;  // "FILE: step N: problem"
};

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName);

}  // namespace engine
