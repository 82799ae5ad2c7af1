// balance: plays the campaign and the arena ladder as a modelled player, one
// process and one game world per seed (--jobs of them at a time), and
// reports per level how often the player wins, the stars, the battle length,
// its coins and army, and the first level it cannot pass (exit 1 then).
#include "attempt.h"
#include "balance_report.h"
#include "model_player.h"

#include "core/faction_data.h"
#include "core/game_manager.h"
#include "persistence/stored_document.h"
#include "platform/storage/data_folder.h"
#include "scenes/game_app.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. Spawn passes it on, so a worker runs with the same
// environment as its parent.
extern char** environ;

namespace {

// Parse also takes --worker and --out, which this text leaves out: WorkerArgs writes them when the
// parent starts a seed.
const char* const kUsage =
    "usage: balance [--seeds N] [--first-seed S] [--factions LIST] [--no-arena] [--save FILE]\n"
    "               [--jobs N] [--tries N] [--replays N] [--max-battles N] [--json FILE]\n"
    "               [--chart FILE.svg] [--content DIR] [--quiet]\n"
    "  --seeds N        players (seeds) per level, default 10\n"
    "  --first-seed S   the first seed, default 1\n"
    "  --factions LIST  factions to play, by catalogue index or name, comma-separated;\n"
    "                   default every faction that is not announced only\n"
    "  --no-arena       leave the arena ladder out\n"
    "  --save FILE      start every player from this save document instead of a new game\n"
    "  --jobs N         seeds played at the same time, each in its own process (default 1)\n"
    "  --tries N        battles on a level before replaying earlier ones for coins (3)\n"
    "  --replays N      replays for coins on one stuck level, each before one more try (3)\n"
    "  --max-battles N  each player stops after N battles (for measuring; 0: no limit)\n"
    "  --json FILE      the report as JSON\n"
    "  --chart FILE     win rate and 3-star rate per level as an SVG chart\n"
    "  --content DIR    another content folder\n"
    "  --quiet          no table on stdout\n"
    "exit: 0 when every level played was passed, 1 when one was not or a run failed, 2 for\n"
    "bad flags\n";

// The initial values are the defaults the usage text states, so the two have to change together. A
// set workerSeed is what makes main run one seed instead of starting workers.
struct Options {
    int seeds = 10;
    std::uint64_t firstSeed = 1;
    std::string factions = "all";
    bool arena = true;
    std::string saveFile;
    int jobs = 1;
    int tries = 3;
    int replays = 3;
    int maxBattles = 0;
    std::string jsonFile;
    std::string chartFile;
    std::string contentDir;
    bool quiet = false;
    // One seed's run, as the parent starts it.
    std::optional<std::uint64_t> workerSeed;
    // The file the worker leaves its JSON in; the parent picks one name per seed and reads it back
    // after the worker has ended.
    std::string workerOut;
};

// Accepts the text only when the whole of it is a decimal number of at least low, and leaves out
// untouched otherwise. "12x" fails because strtoll stops at the x. Empty text needs its own test,
// since there the end pointer already stands on the terminator and would look like a complete
// parse.
bool ParseInt(const std::string& text, long long low, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low) {
        return false;
    }
    out = v;
    return true;
}

// Returns nothing in two cases that the caller tells apart by the error text: empty after --help,
// filled after a bad flag. When a flag is repeated, the last value stands.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop does not read it as the next flag. Whatever
        // follows is taken as it is: in "--json --quiet" the file name becomes "--quiet".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // The lower bound is the caller's: 1 where zero would mean no work at all, as for seeds,
        // jobs and tries, and 0 where zero has a meaning, as for --max-battles without a limit.
        auto number = [&](long long low, long long& out) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            if (!ParseInt(text, low, out)) {
                error = a + ": not a number of at least " + std::to_string(low) + ": " + text;
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string text;
        if (a == "--help" || a == "-h") {
            // The empty text is the sign for help; main starts with a filled one, so this line is
            // what selects the usage on stdout and exit 0.
            error.clear();
            return std::nullopt;
        } else if (a == "--seeds") {
            if (!number(1, n))
                return std::nullopt;
            o.seeds = static_cast<int>(n);
        } else if (a == "--first-seed") {
            if (!number(0, n))
                return std::nullopt;
            o.firstSeed = static_cast<std::uint64_t>(n);
        } else if (a == "--jobs") {
            if (!number(1, n))
                return std::nullopt;
            o.jobs = static_cast<int>(n);
        } else if (a == "--tries") {
            if (!number(1, n))
                return std::nullopt;
            o.tries = static_cast<int>(n);
        } else if (a == "--replays") {
            if (!number(0, n))
                return std::nullopt;
            o.replays = static_cast<int>(n);
        } else if (a == "--max-battles") {
            if (!number(0, n))
                return std::nullopt;
            o.maxBattles = static_cast<int>(n);
        } else if (a == "--worker") {
            if (!number(0, n))
                return std::nullopt;
            o.workerSeed = static_cast<std::uint64_t>(n);
        } else if (a == "--factions") {
            if (!value(o.factions))
                return std::nullopt;
        } else if (a == "--save") {
            if (!value(o.saveFile))
                return std::nullopt;
        } else if (a == "--json") {
            if (!value(o.jsonFile))
                return std::nullopt;
        } else if (a == "--chart") {
            if (!value(o.chartFile))
                return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir))
                return std::nullopt;
        } else if (a == "--out") {
            if (!value(o.workerOut))
                return std::nullopt;
        } else if (a == "--no-arena") {
            o.arena = false;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            error = "unknown flag " + a;
            return std::nullopt;
        }
    }
    return o;
}

// Goes through unsigned char because tolower is undefined for negative values, which a plain char
// can hold for bytes outside ASCII.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The factions of the list, by index or name; empty with an error text when
// one is unknown.
std::vector<int> ResolveFactions(const GameManager& game, const std::string& list,
                                 std::string& error) {
    std::vector<int> out;
    // Only this default leaves out the factions marked as coming soon; a list that names one by
    // index or name still gets it.
    if (list == "all") {
        for (std::size_t f = 0; f < game.Factions.size(); ++f) {
            if (!game.Factions[f]->ComingSoon()) {
                out.push_back(static_cast<int>(f));
            }
        }
        return out;
    }
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        long long n = 0;
        int found = -1;
        // A valid index wins over a name. With three factions "1" gives index 1, while "7" is out
        // of range, leaves found at -1 and is then looked up as a name.
        if (ParseInt(item, 0, n) && n < static_cast<long long>(game.Factions.size())) {
            found = static_cast<int>(n);
        }
        for (std::size_t f = 0; found < 0 && f < game.Factions.size(); ++f) {
            if (Lower(game.Factions[f]->Name()) == Lower(item)) {
                found = static_cast<int>(f);
            }
        }
        // One unknown item drops the whole list, including the factions already found. Callers
        // have to test the error text, not whether the list is empty.
        if (found < 0) {
            error = "no faction " + item;
            return {};
        }
        out.push_back(found);
    }
    return out;
}

// One seed: a fresh data folder (or the given save), the game run with the
// modelled player choosing every battle, the battles written to --out.
int RunWorker(const Options& o) {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/balance-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "balance: cannot make a data folder\n";
        return 1;
    }
    const std::filesystem::path dataDir = pattern;
    // Removes the data folder on every return below, early ones included. The error_code form of
    // remove_all reports a failure without throwing, which matters inside a destructor.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dataDir};
    // A player who has done the tutorial and seen the first-start popup.
    std::ofstream(dataDir / "settings.json")
        << R"({"TutorialCompleted": 1, "PreRegisterShowedFerrowind": 1})";
    // The given save is only read; its text is stored in the fresh folder, so seeds that share one
    // save do not change it or each other. This has to happen before RunGame gets the folder, and
    // the DataFolder object is gone by then, as it ends with this block.
    if (!o.saveFile.empty()) {
        std::ifstream in(o.saveFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        engine::DataFolderOpenResult folder = engine::DataFolder::Open(dataDir);
        if (!in || !folder.folder) {
            std::cerr << "balance: cannot read " << o.saveFile << "\n";
            return 1;
        }
        const engine::IoResult stored =
            PutStoredDocument(*folder.folder, SaveBackendKind::SavedGames, text.str());
        if (!stored.ok) {
            std::cerr << "balance: " << o.saveFile << ": " << stored.error << "\n";
            return 1;
        }
    }

    engine::GameOptions game;
    game.headless = true;
    game.dataDir = dataDir.string();
    game.contentDir = o.contentDir;
    // The same seed goes to the game here and to the modelled player below, so one number stands
    // for the whole run and labels its attempts in the report.
    game.seed = *o.workerSeed;
    game.seedGiven = true;
    game.autoplay = true;
    game.logLevel = "error";
    game.startLevel = std::make_pair(0, 0);

    PlayPlan plan;
    plan.Arena = o.arena;
    plan.Tries = o.tries;
    plan.Replays = o.replays;
    plan.MaxBattles = o.maxBattles;
    // Stays empty until the first decided battle, because the player needs the faction list and
    // the GameManager is looked up from inside the callback. Later calls reuse the same player,
    // which gathers the attempts.
    std::optional<ModelPlayer> player;
    std::vector<std::string> factionNames;
    std::string error;
    const int code = game::RunGame(game, [&](engine::World& world, const BattleRecord& record) {
        if (!player) {
            const GameManager* manager = GameManager::Instance;
            if (manager == nullptr) {
                return false;
            }
            // Taken in catalogue order, coming-soon factions included, so that an attempt's
            // faction index finds its name in this list.
            for (const FactionData* f : manager->Factions) {
                factionNames.push_back(f->Name());
            }
            plan.Factions = ResolveFactions(*manager, o.factions, error);
            if (!error.empty()) {
                return false;
            }
            player.emplace(plan, *o.workerSeed);
        }
        return player->BattleDecided(world, record);
    });
    // Has to come before the test below: an unknown faction also leaves the player empty and would
    // otherwise be reported as a failed run. Exit code 2 tells the parent that the flags are at
    // fault and not the seed.
    if (!error.empty()) {
        std::cerr << "balance: --factions: " << error << "\n";
        return 2;
    }
    // An empty player with code 0 means that the callback never got as far as making one, so there
    // are no attempts to write.
    if (code != 0 || !player) {
        std::cerr << "balance: seed " << *o.workerSeed << ": the game run failed (" << code
                  << ")\n";
        return 1;
    }
    nlohmann::json out;
    out["factions"] = factionNames;
    out["attempts"] = nlohmann::json::array();
    for (const Attempt& a : player->Attempts()) {
        out["attempts"].push_back(ToJson(a));
    }
    std::ofstream(o.workerOut) << out.dump() << "\n";
    return 0;
}

// Hands on the options that shape how a seed is played; seeds, jobs, the report files and --quiet
// stay with the parent. A new option that affects play has to be added here too, or the workers
// run with its default. The first entry is argv[0], which main skips.
std::vector<std::string> WorkerArgs(const Options& o, std::uint64_t seed, const std::string& out) {
    std::vector<std::string> args = {"balance",
                                     "--worker",
                                     std::to_string(seed),
                                     "--out",
                                     out,
                                     "--factions",
                                     o.factions,
                                     "--tries",
                                     std::to_string(o.tries),
                                     "--replays",
                                     std::to_string(o.replays),
                                     "--max-battles",
                                     std::to_string(o.maxBattles)};
    if (!o.arena) {
        args.push_back("--no-arena");
    }
    if (!o.saveFile.empty()) {
        args.insert(args.end(), {"--save", o.saveFile});
    }
    if (!o.contentDir.empty()) {
        args.insert(args.end(), {"--content", o.contentDir});
    }
    return args;
}

// Starts this program again on one seed; what it writes to stderr (the
// game's own log too) goes to errorFile, shown only when the run fails.
pid_t Spawn(const std::vector<std::string>& args, const std::string& errorFile) {
    // Holds pointers into the strings of args, which therefore must live until posix_spawn
    // returns. The null pointer at the end is how the new program finds the end of its arguments.
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 2 in the child only; the parent's own stderr stays as it is.
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    // This path names the running executable itself, so the worker is the same program whatever
    // the PATH or the current folder. posix_spawn returns an error number rather than -1, hence
    // the translation for callers that test for a negative pid.
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed != 0 ? -1 : pid;
}

void ShowErrors(const std::string& errorFile) {
    std::ifstream in(errorFile);
    std::cerr << in.rdbuf();
}

// Replaces the file's content. A path that cannot be opened leaves the stream in its failed state,
// which comes back as false.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Keeps up to o.jobs workers running until the seeds are used up, then reads their files,
// summarises them and writes the reports. A seed that fails is left out of the figures and makes
// the exit code 1, but the others still count.
int RunParent(const Options& o) {
    char pattern[] = "/tmp/balance-runs-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "balance: cannot make a work folder\n";
        return 1;
    }
    const std::filesystem::path work = pattern;
    std::map<pid_t, std::uint64_t> running;
    std::vector<std::uint64_t> pending;
    // Filled from the highest seed down because seeds are taken from the back: with first seed 5
    // and three seeds it holds 7, 6, 5 and starts 5 first.
    for (int i = o.seeds - 1; i >= 0; --i) {
        pending.push_back(o.firstSeed + static_cast<std::uint64_t>(i));
    }
    bool failed = false;
    auto outFile = [&](std::uint64_t seed) {
        return (work / ("seed-" + std::to_string(seed) + ".json")).string();
    };
    auto errorFile = [&](std::uint64_t seed) {
        return (work / ("seed-" + std::to_string(seed) + ".log")).string();
    };
    while (!pending.empty() || !running.empty()) {
        // Tops the workers up to the limit. A seed that cannot be started takes no slot, so the
        // loop goes straight on to the next one.
        while (!pending.empty() && static_cast<int>(running.size()) < o.jobs) {
            const std::uint64_t seed = pending.back();
            pending.pop_back();
            const pid_t pid = Spawn(WorkerArgs(o, seed, outFile(seed)), errorFile(seed));
            if (pid < 0) {
                std::cerr << "balance: cannot start the run of seed " << seed << "\n";
                failed = true;
                continue;
            }
            running[pid] = seed;
        }
        // Reached when the last starts failed and nothing is left in flight; waitpid would have no
        // child to wait for.
        if (running.empty()) {
            break;
        }
        int status = 0;
        // Waits for whichever child ends first, so a long seed does not keep the other slots idle.
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            break;
        }
        const auto it = running.find(done);
        if (it == running.end()) {
            continue;
        }
        // The exit code means something only after a normal exit, so WIFEXITED is tested first; a
        // worker ended by a signal counts as failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ShowErrors(errorFile(it->second));
            std::cerr << "balance: the run of seed " << it->second << " failed\n";
            failed = true;
            // Code 2 stands for bad flags, and each seed gets the same ones, so there is no use in
            // starting the rest. Other failures only lose their own seed.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
                std::error_code ec;
                std::filesystem::remove_all(work, ec);
                return 2;
            }
        }
        running.erase(it);
    }

    std::vector<Attempt> attempts;
    std::vector<std::string> factionNames;
    // Reads by seed and not by order of finishing, so the attempts reach the summary in the same
    // order whatever --jobs was.
    for (int i = 0; i < o.seeds; ++i) {
        std::ifstream in(outFile(o.firstSeed + static_cast<std::uint64_t>(i)));
        // With exceptions turned off, a missing or broken file gives a discarded value, and the
        // seed is skipped instead of ending the program.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("attempts")) {
            failed = true;
            continue;
        }
        factionNames = j.value("factions", std::vector<std::string>{});
        for (const auto& a : j["attempts"]) {
            attempts.push_back(AttemptFromJson(a));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);

    const BalanceReport report = Summarise(attempts, factionNames);
    if (!o.quiet) {
        std::cout << ReportTable(report);
    }
    if (!o.jsonFile.empty() && !WriteFile(o.jsonFile, ReportJson(report).dump(2) + "\n")) {
        std::cerr << "balance: cannot write " << o.jsonFile << "\n";
        failed = true;
    }
    if (!o.chartFile.empty() && !WriteFile(o.chartFile, ReportChart(report))) {
        std::cerr << "balance: cannot write " << o.chartFile << "\n";
        failed = true;
    }
    // The condition is the whole of "failed or a level not passed", since || binds tighter than
    // the ?: operator. Exit 0 needs both a clean run and every level passed.
    return failed || report.FirstNotPassed >= 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Any filled text would do: Parse empties it only for --help, so empty can serve as the sign
    // for that case.
    std::string error = "x";
    const std::optional<Options> options = Parse(args, error);
    if (!options) {
        if (error.empty()) {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << "balance: " << error << "\n\n" << kUsage;
        return 2;
    }
    // The parent starts this same program with --worker, so this test alone separates the two
    // roles.
    if (options->workerSeed) {
        return RunWorker(*options);
    }
    return RunParent(*options);
}
