/*
 * Turns the argument list into GameOptions in one pass from left to right. Each branch recognises
 * one flag, takes its value if it has one and checks it on the spot; the first problem returns a
 * message and no options. A repeated flag overwrites the earlier value, and flags are not checked
 * against each other. UsageText is a separate hand-written list, so a new flag has to be added in
 * both places.
 */
#include "platform/app/command_line.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Accepts the text only if the whole of it is a number that fits: "12x", " 12", "+12" and an empty
// string all fail. After a failure out may still have changed, since "12x" stores 12 before the
// end check, so callers use it only on true.
bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", and the finite check turns those away. Without it an
    // infinite --max-seconds would pass the test for a positive number.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    GameOptions o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    // The list must not contain the program's name, because the first element is already treated
    // as a flag.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and advances the loop's index, so the value is not parsed again
        // as a flag. It is taken as it stands, even with a leading dash, which lets "--seed -5"
        // reach the range message. At the end of the list it returns false and leaves out
        // unchanged.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Only noted here; parsing goes on, so a wrong flag after --help still produces an
            // error.
            o.help = true;
        } else if (a == "--windowed") {
            o.windowMode = GameOptions::WindowMode::Windowed;
        } else if (a == "--fullscreen") {
            o.windowMode = GameOptions::WindowMode::Fullscreen;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--size") {
            if (!value(v)) {
                return fail("--size needs WxH, for example 1280x720");
            }
            const std::size_t x = v.find('x');
            long long w = 0, h = 0;
            // The test for a missing "x" has to come first, as the substr calls rely on its
            // position. "1280x720" splits at 4 into 1280 and 720, while "1280x720x2" fails because
            // "720x2" is not a whole number. The limits are checked in long long, so the casts to
            // int below cannot overflow.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) ||
                !ParseInt(v.substr(x + 1), h) || w < 320 || h < 200 || w > 16384 || h > 16384) {
                return fail(
                    fmt::format("--size {}: expected WxH between 320x200 and 16384x16384", v));
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // Lets the host tell a chosen size from the default, which a headless run replaces
            // with its own.
            o.sizeGiven = true;
        } else if (a == "--data-dir") {
            // An empty folder is refused because the host takes an empty dataDir to mean that the
            // flag was not given.
            if (!value(o.dataDir) || o.dataDir.empty()) {
                return fail("--data-dir needs a folder");
            }
        } else if (a == "--services") {
            // A non-empty name is also what switches the test hooks on in the host, so an empty
            // one must not slip through as if the flag had worked.
            if (!value(o.servicesFile) || o.servicesFile.empty()) {
                return fail("--services needs a file");
            }
        } else if (a == "--content") {
            if (!value(o.contentDir) || o.contentDir.empty()) {
                return fail("--content needs a folder");
            }
        } else if (a == "--max-seconds") {
            double s = 0;
            // When the value is missing, v is still empty and the message shows a blank in its
            // place.
            if (!value(v) || !ParseDouble(v, s) || s <= 0) {
                return fail(fmt::format("--max-seconds {}: expected a positive number", v));
            }
            o.maxSeconds = s;
        } else if (a == "--fps") {
            long long n = 0;
            // The lower bound matters beyond good sense: the frame loop divides by this number.
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 1000) {
                return fail(fmt::format("--fps {}: expected frames a second, 1 to 1000", v));
            }
            o.fps = static_cast<int>(n);
        } else if (a == "--frame-jitter") {
            o.frameJitter = true;
        } else if (a == "--record") {
            if (!value(o.recordFile) || o.recordFile.empty()) {
                return fail("--record needs a file");
            }
        } else if (a == "--replay") {
            if (!value(o.replayFile) || o.replayFile.empty()) {
                return fail("--replay needs a file");
            }
        } else if (a == "--replay-speed") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || (n != 1 && n != 2 && n != 4)) {
                return fail(fmt::format("--replay-speed {}: expected 1, 2 or 4", v));
            }
            o.replaySpeed = static_cast<int>(n);
        } else if (a == "--script") {
            if (!value(o.scriptFile) || o.scriptFile.empty()) {
                return fail("--script needs a file");
            }
        } else if (a == "--seed") {
            long long s = 0;
            // Parsed as a signed number, so seeds run from 0 to 9223372036854775807 and the upper
            // half of the unsigned range is refused.
            if (!value(v) || !ParseInt(v, s) || s < 0) {
                return fail(fmt::format("--seed {}: expected a non-negative integer", v));
            }
            o.seed = static_cast<std::uint64_t>(s);
            o.seedGiven = true;
        } else if (a == "--report") {
            if (!value(o.reportFile) || o.reportFile.empty()) {
                return fail("--report needs a file");
            }
        } else if (a == "--log-level") {
            if (!value(v) || (v != "debug" && v != "info" && v != "warning" && v != "error")) {
                return fail(
                    fmt::format("--log-level {}: expected debug, info, warning or error", v));
            }
            o.logLevel = v;
        } else if (a == "--start-level") {
            long long f = -1, l = -1;
            const bool got = value(v);
            const std::size_t colon = v.find(':');
            // "2:5" has its colon at 1 and gives faction 2, level 5. Both parts are required, so
            // "2:" and ":5" fail. Only negative indices are refused here; whether such a faction
            // and level exist is not checked.
            if (!got || colon == std::string::npos || !ParseInt(v.substr(0, colon), f) ||
                !ParseInt(v.substr(colon + 1), l) || f < 0 || l < 0) {
                return fail(
                    fmt::format("--start-level {}: expected F:L, faction and level index", v));
            }
            o.startLevel = std::make_pair(static_cast<int>(f), static_cast<int>(l));
        } else if (a == "--creative-code") {
            if (!value(v) || v.empty()) {
                return fail("--creative-code needs a level code");
            }
            o.creativeCode = v;
        } else if (a == "--scene") {
            long long n = -1;
            // The limit of 1000 keeps the cast to int in range; it does not show that a scene with
            // this index exists.
            if (!value(v) || !ParseInt(v, n) || n < 0 || n > 1000) {
                return fail(fmt::format("--scene {}: expected a scene's build index", v));
            }
            o.startScene = static_cast<int>(n);
        } else {
            return fail(fmt::format("unknown flag {}", a));
        }
    }
    // Success is the engaged options with an empty error, the reverse of what fail returns.
    return ParseResult{o, {}};
}

// The text goes through fmt, so the single {} takes the program name and a literal brace added
// here would have to be doubled. The defaults it quotes are plain text and do not follow changes
// in GameOptions.
std::string UsageText(const std::string& program) {
    return fmt::format(
        "usage: {} [flags]\n"
        "  --windowed | --fullscreen   window mode (default: windowed on desktop)\n"
        "  --size WxH                  window size in pixels (default 1280x720)\n"
        "  --data-dir DIR              folder for saves, settings and service files\n"
        "  --services FILE             test hooks of the local services (fail, delay, ads);\n"
        "                              also lets the data folder's deployment.json apply\n"
        "  --headless                  no window or sound, fixed 1/60 s frames, as fast as "
        "possible\n"
        "  --max-seconds N             end after N seconds of game time\n"
        "  --fps N                     headless frames a second (default 60)\n"
        "  --frame-jitter              headless frame times wobble about 1/fps\n"
        "  --record FILE               write the battle's replay to FILE\n"
        "  --replay FILE               play a recorded battle back and check its result\n"
        "  --replay-speed N            watch the replay at 1, 2 or 4 times speed\n"
        "  --script FILE               play a JSON list of steps (taps, waits, screenshots)\n"
        "  --seed N                    seed of the game's randomness\n"
        "  --report FILE               write a JSON summary of the run at exit\n"
        "  --log-level L               debug, info, warning or error\n"
        "  --start-level F:L           start the battle of faction F, level L at once\n"
        "  --autoplay                  let a bot send the player's units\n"
        "  --creative-code CODE        open the creative editor on the level of a share code\n"
        "  --scene N                   start in scene N instead of the start-up scene\n"
        "  --content DIR               designer content folder (default: the shipped one)\n",
        program);
}

}  // namespace engine
