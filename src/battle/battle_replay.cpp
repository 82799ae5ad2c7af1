/*
 * Turns a battle's record into JSON and back, in two shapes that share the header and command
 * code: one document that also holds the ending, or a log with the header on its first line and
 * one command on each later line. Reading goes through ReadHeader, then ReadCommand for each
 * command, and the first failure they report drops the whole record with a reason in error. The
 * content hash stands apart: it walks the content folders and reduces their files to one number.
 */
#include "battle/battle_replay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

// Indexed by BattleCommand::Kind, so the order must match the enum. These words are written into
// replays and logs, so changing one makes files already saved with it unreadable.
constexpr std::array<const char*, 7> kKindNames = {"unit",  "item",   "special", "boost",
                                                   "pause", "resume", "restart"};

Json CommandJson(const BattleCommand& c) {
    Json j = Json::object();
    j["tick"] = c.Tick;
    j["do"] = kKindNames[static_cast<std::size_t>(c.What)];
    // A negative index or lane means unused and is left out; ReadCommand puts -1 back for a
    // missing key.
    if (c.Index >= 0) {
        j["index"] = c.Index;
    }
    if (c.Lane >= 0) {
        j["lane"] = c.Lane;
    }
    if (c.What == BattleCommand::Kind::Item) {
        j["x"] = c.X;
    }
    return j;
}

std::optional<BattleCommand> ReadCommand(const Json& j, std::string& error) {
    if (!j.is_object() || !j.contains("tick") || !j["tick"].is_number_integer() ||
        !j.contains("do") || !j["do"].is_string()) {
        error = "a command needs \"tick\" and \"do\"";
        return std::nullopt;
    }
    BattleCommand c;
    c.Tick = j["tick"].get<std::int64_t>();
    const std::string kind = j["do"].get<std::string>();
    const auto* found = std::find(kKindNames.begin(), kKindNames.end(), kind);
    if (found == kKindNames.end() || c.Tick < 0) {
        error = fmt::format("unknown command \"{}\" at tick {}", kind, c.Tick);
        return std::nullopt;
    }
    // The position in the table is the enum value: "pause" is found at 4, which is Kind::Pause.
    c.What = static_cast<BattleCommand::Kind>(found - kKindNames.begin());
    c.Index = j.value("index", -1);
    c.Lane = j.value("lane", -1);
    c.X = j.value("x", 0.0f);
    return c;
}

Json HeaderJson(const BattleReplay& r) {
    Json j = Json::object();
    j["format"] = r.Format;
    j["gameVersion"] = r.GameVersion;
    // Hex text keeps all 64 bits, where a JSON number read as a double is exact only up to 2^53.
    j["random"] = Json::array(
        {fmt::format("{:016x}", r.Randomness.a), fmt::format("{:016x}", r.Randomness.b)});
    j["physicsPhase"] = r.PhysicsPhase;
    j["levelType"] = r.LevelType;
    j["faction"] = r.Faction;
    j["level"] = r.Level;
    j["contentHash"] = r.ContentHash;
    j["autoplay"] = r.Autoplay;
    j["save"] = r.SaveDocument;
    return j;
}

bool ReadHex(const Json& j, std::uint64_t& out) {
    if (!j.is_string()) {
        return false;
    }
    const std::string text = j.get<std::string>();
    // Sixteen hex digits are the most that fit in 64 bits, so stoull cannot overflow, and testing
    // the characters first keeps it from throwing or from accepting a sign or a 0x prefix. "00ff"
    // gives 255.
    if (text.empty() || text.size() > 16 ||
        text.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return false;
    }
    out = std::stoull(text, nullptr, 16);
    return true;
}

bool ReadHeader(const Json& j, BattleReplay& r, std::string& error) {
    if (!j.is_object()) {
        error = "not a battle replay";
        return false;
    }
    r.Format = j.value("format", 0);
    // Checked before the other fields, so a file in another format is reported as that and not as
    // damaged. A missing format counts as 0 and is refused too.
    if (r.Format != BattleReplay::kFormat) {
        error = fmt::format("replay format {} is not {}, the one this game reads", r.Format,
                            BattleReplay::kFormat);
        return false;
    }
    const Json random = j.value("random", Json());
    if (!random.is_array() || random.size() != 2 || !ReadHex(random[0], r.Randomness.a) ||
        !ReadHex(random[1], r.Randomness.b)) {
        error = "the replay's \"random\" is not two 16-digit hex numbers";
        return false;
    }
    const auto integer = [&j](const char* key) {
        return j.contains(key) && j[key].is_number_integer();
    };
    // The level and the save document have no usable default and must be present; version, physics
    // phase, content hash and autoplay fall back to defaults when absent.
    if (!integer("levelType") || !integer("faction") || !integer("level") || !j.contains("save") ||
        !j["save"].is_string()) {
        error = "the replay lacks its level or its save document";
        return false;
    }
    r.GameVersion = j.value("gameVersion", std::string());
    r.PhysicsPhase = j.value("physicsPhase", 0.0);
    r.LevelType = j["levelType"].get<int>();
    r.Faction = j["faction"].get<int>();
    r.Level = j["level"].get<int>();
    r.ContentHash = j.value("contentHash", std::string());
    r.Autoplay = j.value("autoplay", false);
    r.SaveDocument = j["save"].get<std::string>();
    return true;
}

}  // namespace

std::string BattleCommand::Describe() const {
    switch (What) {
        case Kind::Unit:
            return fmt::format("tick {}: unit {} to lane {}", Tick, Index, Lane);
        case Kind::Item:
            return fmt::format("tick {}: item {} into lane {} at x {:.3f}", Tick, Index, Lane, X);
        case Kind::Special:
            return fmt::format("tick {}: special attack {}", Tick, Index);
        default:
            return fmt::format("tick {}: {}", Tick, kKindNames[static_cast<std::size_t>(What)]);
    }
}

std::string BattleReplay::ToJson() const {
    Json j = HeaderJson(*this);
    Json commands = Json::array();
    for (const BattleCommand& c : Commands) {
        commands.push_back(CommandJson(c));
    }
    j["commands"] = std::move(commands);
    j["result"] = Result;
    j["checksum"] = Checksum;
    j["endTick"] = EndTick;
    return j.dump(1);
}

std::optional<BattleReplay> BattleReplay::FromJson(std::string_view text, std::string& error) {
    // With exceptions turned off, bad input gives a discarded value instead of a throw.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "the replay is not JSON";
        return std::nullopt;
    }
    BattleReplay r;
    if (!ReadHeader(j, r, error)) {
        return std::nullopt;
    }
    const Json commands = j.value("commands", Json());
    if (!commands.is_array()) {
        error = "the replay has no \"commands\" list";
        return std::nullopt;
    }
    for (const Json& c : commands) {
        std::optional<BattleCommand> command = ReadCommand(c, error);
        if (!command) {
            return std::nullopt;
        }
        r.Commands.push_back(*command);
    }
    r.Result = j.value("result", std::string("none"));
    r.Checksum = j.value("checksum", std::string());
    r.EndTick = j.value("endTick", std::int64_t{0});
    return r;
}

std::string BattleReplay::LogHeader() const {
    // dump() without an indent writes no line breaks and escapes those inside strings, so the
    // newline added here is the only one and can mark the end of the record.
    return HeaderJson(*this).dump() + "\n";
}

std::string BattleReplay::LogLine(const BattleCommand& command) {
    return CommandJson(command).dump() + "\n";
}

std::optional<BattleReplay> BattleReplay::FromLog(std::string_view text, std::string& error) {
    BattleReplay r;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        // A line counts only once its newline is there: a header, one whole command and a torn
        // third line give a replay with one command.
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // Cut short by a kill: that command never finished being written.
            break;
        }
        const Json j = Json::parse(text.substr(start, end - start), nullptr, false);
        start = end + 1;
        if (j.is_discarded()) {
            error = first ? "the log's first line is not JSON" : "a command line is not JSON";
            return std::nullopt;
        }
        if (first) {
            if (!ReadHeader(j, r, error)) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        std::optional<BattleCommand> command = ReadCommand(j, error);
        if (!command) {
            return std::nullopt;
        }
        r.Commands.push_back(*command);
    }
    // Still true when the text is empty or when even the header line has no newline.
    if (first) {
        error = "the log is empty";
        return std::nullopt;
    }
    // The log holds no ending, so Result stays "none" and EndTick stays 0.
    return r;
}

std::string BattleContentHash(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const char* folder : {"catalogue", "templates", "physics"}) {
        const std::filesystem::path root = contentDir / folder;
        // Opening and stepping report through ec instead of throwing; a failure ends the walk, and
        // the check after the loop turns it into an empty hash.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".json") {
                files.push_back(it->path());
            }
        }
        if (ec) {
            return {};
        }
    }
    // Directory order is unspecified and the hash depends on the order of its input, so the files
    // are sorted first.
    std::sort(files.begin(), files.end());
    // FNV-1a, 64 bits, over each file's relative path and bytes.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            // Goes through unsigned char because a signed char holding 0xE9 would widen to
            // 0xFFFFFFFFFFFFFFE9 and change the upper bits as well.
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return {};
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Taken relative to the content folder and with forward slashes, so the same content
        // hashes alike wherever it is installed.
        mix(std::filesystem::relative(file, contentDir).generic_string());
        mix(bytes.str());
    }
    return fmt::format("{:016x}", hash);
}
