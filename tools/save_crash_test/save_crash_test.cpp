// save-crash-test: progress must survive a crash or an I/O error in the middle of a save.
//   save-crash-test KILLS [--seed N] [--backend savedGames|keychain] [--game PATH]
//   save-crash-test --io-errors [--backend savedGames|keychain]
// With --game, the real program is killed instead (see GameKills); with --io-errors, every
// step of a few saves (write, fsync, rename) fails in turn (see IoErrors).
// forks a child that loads the stored document onto the shipped content (read
// once, before the first fork) and then saves in a loop, one more coin each
// save, telling the parent on a pipe when each save begins and ends. The parent kills it with
// SIGKILL at a random moment (seeded: a random save, a random delay into it), then reads the stored
// document back as the next start would: it must be a whole document holding the coins of the last
// finished save or of the one that was interrupted. The next child goes on from there. Exit 0 when
// every kill passed, 1 at the first one that did not (with what was found).
#include "core/catalogue_loader.h"
#include "core/game_manager.h"
#include "persistence/google_play_games_manager.h"
#include "persistence/icloud_manager.h"
#include "persistence/save_manager.h"
#include "persistence/stored_document.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/services/keychain.h"
#include "platform/services/saved_games.h"
#include "platform/storage/backup_ring.h"
#include "platform/storage/quarantine.h"

#include "counting_faulty_file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int tellFd = -1;

void Tell(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(tellFd, text.data() + written, text.size() - written);
        if (n <= 0) {
            std::_Exit(3);
        }
        written += static_cast<std::size_t>(n);
    }
}

SaveBackendKind ParseBackend(const std::string& name, bool& ok) {
    ok = name == "savedGames" || name == "keychain";
    return name == "keychain" ? SaveBackendKind::Keychain : SaveBackendKind::SavedGames;
}

// ---- a game's save machinery ----------------------------------------------------

// The managers and the backend of a running game over one data folder,
// loaded as at start-up. Saving steps the world until the backend answered.
class Rig {
public:
    Rig(const std::string& dataDir, SaveBackendKind kind, ContentCatalogue& content,
        std::shared_ptr<engine::FileSystem> files = engine::DefaultFileSystem()) {
        auto opened = engine::DataFolder::Open(dataDir, std::move(files));
        if (!opened.folder) {
            return;
        }
        _world.AddService(std::make_unique<engine::DataFolder>(*opened.folder));
        if (kind == SaveBackendKind::Keychain) {
            _world.AddService(std::make_unique<engine::Keychain>(*opened.folder));
        } else {
            _store =
                _world.AddService(std::make_unique<engine::SavedGames>(_world, *opened.folder));
        }
        engine::Entity* managers = _world.CreateEntity("Managers");
        game = managers->AddComponent<GameManager>();
        game->WireContent(content);
        saves = managers->AddComponent<SaveManager>();
        if (kind == SaveBackendKind::Keychain) {
            managers->AddComponent<IcloudManager>()->Load();
        } else {
            auto* cloud = managers->AddComponent<GooglePlayGamesManager>();
            bool done = false;
            auto populated = saves->OnDataPopulated.Subscribe([&] { done = true; });
            auto failed = saves->OnError.Subscribe([&] { done = true; });
            auto cloudFailed = cloud->OnError.Subscribe([&] { done = true; });
            cloud->Authenticate();
            for (int frame = 0; !done && frame < 600; ++frame) {
                _world.Step(kFrame);
            }
        }
        game->CheckUnlockFactionUnitsArena();
    }

    bool Loaded() const {
        return saves != nullptr &&
               saves->StoredProgressState() == SaveManager::StoredProgress::Read;
    }

    // Saves `coins`; false when the save reported a failure.
    bool Save(int coins) {
        const int failuresBefore = saves->SaveFailures();
        game->SetRegularCurrencyAmount(coins);
        saves->Save();
        // Frames pass between saves, so the play time grows as in the game.
        do {
            _world.Step(kFrame);
        } while (_store != nullptr && _store->PendingResults() > 0);
        return saves->SaveFailures() == failuresBefore;
    }

    GameManager* game = nullptr;
    SaveManager* saves = nullptr;

private:
    engine::World _world;
    engine::SavedGames* _store = nullptr;
};

// ---- the child ---------------------------------------------------------------

int Child(const std::string& dataDir, SaveBackendKind kind, ContentCatalogue& content) {
    Rig rig(dataDir, kind, content);
    if (!rig.Loaded()) {
        Tell("failed load");
        return 1;
    }
    // From here on a failed save is worth a line on stderr.
    engine::Log().set_level(spdlog::level::err);
    int coins = rig.game->RegularCurrencyAmount();
    Tell("ready " + std::to_string(coins));
    for (;;) {
        ++coins;
        Tell("begin " + std::to_string(coins));
        if (!rig.Save(coins)) {
            Tell("failed " + std::to_string(coins));
            return 1;
        }
        Tell("done " + std::to_string(coins));
    }
}

// ---- the parent ----------------------------------------------------------------

struct ChildRun {
    int ready = -1;  // coins loaded at start
    int lastBegun = -1;
    int lastDone = -1;
    std::string failure;  // the child's own report of a failed save
};

// Reads the child's lines until `stopAt` saves have begun (0: until ready;
// -1: to the end of the pipe); `pending` keeps what is left of a partial line.
bool ReadUntil(int fd, ChildRun& run, int stopAt, std::string& pending) {
    char buffer[4096];
    for (;;) {
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            const std::size_t space = line.find(' ');
            const std::string word = line.substr(0, space);
            const int value = space == std::string::npos ? -1 : std::atoi(line.c_str() + space + 1);
            if (word == "ready") {
                run.ready = value;
            } else if (word == "begin") {
                run.lastBegun = value;
            } else if (word == "done") {
                run.lastDone = value;
            } else if (word == "failed") {
                run.failure = line;
            }
            if (stopAt >= 0 && run.ready >= 0 &&
                (stopAt == 0 || (run.lastBegun >= 0 && run.lastBegun - run.ready >= stopAt))) {
                return true;
            }
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string CoinsOf(const std::string& text, bool& valid, int& coins) {
    const auto document = SaveManager::ConvertToSaveData(text);
    valid = document != nullptr;
    coins = document ? document->RegularCurrencyAmount : -1;
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

std::string BackupBase(SaveBackendKind kind) {
    return std::string(SaveManager::SaveFileName) + "." + std::string(SaveBackendName(kind));
}

// Empty when every backup there is reads whole and holds no more than
// `mostCoins`; else what is wrong.
std::string BrokenBackup(const engine::DataFolder& folder, SaveBackendKind kind, int mostCoins) {
    const engine::BackupRing ring(folder, BackupBase(kind));
    for (int place = 1; place <= ring.Count(); ++place) {
        const engine::ReadResult read = folder.Read(ring.FileName(place));
        if (read.missing) {
            continue;
        }
        bool valid = false;
        int coins = -1;
        const std::string shown = read.ok ? CoinsOf(read.text, valid, coins) : read.error;
        if (!valid || coins > mostCoins) {
            return "backup " + ring.FileName(place) + " holds " + shown;
        }
    }
    return {};
}

int Parent(int kills, std::uint64_t seed, SaveBackendKind kind) {
    engine::Log().set_level(spdlog::level::off);
    CatalogueLoadResult content =
        CatalogueLoader::Load(std::filesystem::path(GAME_CONTENT_DIR) / "catalogue");
    if (!content.Ok()) {
        std::fprintf(stderr, "save-crash-test: the shipped content does not load\n");
        return 2;
    }
    char pattern[] = "/tmp/save-crash-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("save-crash-test: mkdtemp");
        return 2;
    }
    const std::filesystem::path dir = pattern;
    const engine::DataFolder folder = *engine::DataFolder::Open(dir).folder;
    std::mt19937_64 random(seed);
    const std::string backend(SaveBackendName(kind));
    int expectedStart = 0;  // the coins the stored document holds now
    int interruptedSaves = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int kill = 1; kill <= kills; ++kill) {
        int out[2];
        if (::pipe(out) != 0) {
            std::perror("save-crash-test: pipe");
            return 2;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Nothing of the parent's runs in the child: no exit handlers, no
            // flushing of inherited buffers.
            ::close(out[0]);
            tellFd = out[1];
            std::_Exit(Child(dir.string(), kind, *content.Catalogue));
        }
        if (pid < 0) {
            std::perror("save-crash-test: fork");
            return 2;
        }
        ::close(out[1]);
        // A random moment: during one of the first forty saves, some way into it.
        const int save = static_cast<int>(random() % 40);
        const auto delay = std::chrono::microseconds(random() % 4000);

        ChildRun run;
        std::string pending;
        bool reached = ReadUntil(out[0], run, 0, pending);
        if (reached && save > 0) {
            reached = ReadUntil(out[0], run, save, pending);
        }
        if (reached) {
            std::this_thread::sleep_for(delay);
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ReadUntil(out[0], run, -1, pending);  // the rest, to the end of the pipe
        ::close(out[0]);

        auto fail = [&](const std::string& what) {
            std::fprintf(stderr, "save-crash-test: kill %d (seed %llu, %s): %s\n", kill,
                         static_cast<unsigned long long>(seed), backend.c_str(), what.c_str());
            std::fprintf(stderr, "  the child loaded %d coins, began saving %d, finished %d\n",
                         run.ready, run.lastBegun, run.lastDone);
            std::fprintf(stderr, "  data folder kept: %s\n", dir.c_str());
            return 1;
        };
        if (!run.failure.empty()) {
            return fail("the child reported " + run.failure);
        }
        if (run.ready < 0) {
            if (WIFSIGNALED(status)) {
                continue;  // killed while starting: nothing was saved
            }
            return fail("the child stopped before it was ready");
        }
        if (run.ready != expectedStart) {
            return fail("the child loaded " + std::to_string(run.ready) + " coins, expected " +
                        std::to_string(expectedStart));
        }
        const int before = run.lastDone >= 0 ? run.lastDone : run.ready;
        const int after = run.lastBegun > before ? run.lastBegun : before;
        interruptedSaves += after != before ? 1 : 0;

        const StoredDocumentResult stored = GetStoredDocument(folder, kind);
        if (!stored.ok) {
            return fail("the store does not read: " + stored.error);
        }
        bool valid = false;
        int coins = -1;
        const std::string shown = CoinsOf(stored.text, valid, coins);
        if (stored.text.empty() && before == 0) {
            coins = 0;  // nothing stored yet
        } else if (!valid) {
            return fail("the stored document does not read: " + shown);
        }
        if (coins != before && coins != after) {
            return fail("stored " + std::to_string(coins) + " coins, expected " +
                        std::to_string(before) + " or " + std::to_string(after));
        }
        if (kind == SaveBackendKind::Keychain) {
            // Each copy on its own is whole too. The file may lag behind the
            // keychain after kills between the two writes; its play time is
            // then the lower one, so the load still takes the newer copy.
            const engine::Keychain keychain(folder, {});
            for (const std::string& copy :
                 {keychain.GetString(SaveManager::SaveFileName).value_or(""),
                  folder.Read(IcloudManager::LocalSaveFileName).text}) {
                int copyCoins = 0;
                const std::string copyShown = CoinsOf(copy, valid, copyCoins);
                if (!copy.empty() && (!valid || copyCoins > after)) {
                    return fail("a copy holds " + copyShown);
                }
            }
        }
        if (const std::string broken = BrokenBackup(folder, kind, after); !broken.empty()) {
            return fail(broken);
        }
        expectedStart = coins;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "save-crash-test: %d kills (%s, seed %llu), %d inside a save: every stored document "
        "whole and either the last saved or the interrupted one; %d coins stored; %.1f s\n",
        kills, backend.c_str(), static_cast<unsigned long long>(seed), interruptedSaves,
        expectedStart, seconds);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

// ---- I/O errors ----------------------------------------------------------------

// One good save of 100 coins, then a new run that saves 101 to 103 with step
// `failAt` of those saves failing. Every injected failure must be reported,
// the stored document must stay whole and never fall below the last good
// save, the next save after a failure must store everything, and the next
// start must load it. Empty when all held; else what did not.
std::string IoErrorRun(const std::filesystem::path& dir, SaveBackendKind kind,
                       ContentCatalogue& content, std::int64_t failAt, std::int64_t& steps,
                       bool& injected) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    {
        Rig seed(dir.string(), kind, content);
        if (!seed.Loaded() || !seed.Save(100)) {
            return "the seed save failed";
        }
    }
    auto files = std::make_shared<CountingFaultyFileSystem>(failAt);
    int lastGood = 100;
    int failures = 0;
    int failedSave = 0;
    {
        Rig run(dir.string(), kind, content, files);
        if (!run.Loaded()) {
            return "the run did not load the seed save";
        }
        for (int coins = 101; coins <= 103; ++coins) {
            if (run.Save(coins)) {
                lastGood = coins;
            } else {
                ++failures;
                failedSave = coins;
            }
        }
    }
    steps = files->Steps();
    injected = files->Failed();
    if (injected && failures == 0) {
        return "step " + std::to_string(failAt) + " failed unreported";
    }
    if (!injected && failures > 0) {
        return "a save reported a failure nobody injected";
    }
    const engine::DataFolder folder = *engine::DataFolder::Open(dir).folder;
    const StoredDocumentResult stored = GetStoredDocument(folder, kind);
    bool valid = false;
    int coins = -1;
    const std::string shown = stored.ok ? CoinsOf(stored.text, valid, coins) : stored.error;
    if (!valid) {
        return "the stored document does not read: " + shown;
    }
    // A failed save may still have landed (a failing folder fsync after the
    // rename); the next one stores everything again.
    const int least = failedSave == 103 ? 102 : 103;
    if (coins < least || coins > 103 || coins < lastGood) {
        return "stored " + std::to_string(coins) + " coins after saving 103 (failure at save " +
               std::to_string(failedSave) + ")";
    }
    if (const std::string broken = BrokenBackup(folder, kind, 103); !broken.empty()) {
        return broken;
    }
    Rig next(dir.string(), kind, content);
    if (!next.Loaded() || next.game->RegularCurrencyAmount() != coins) {
        return "the next start did not load the stored document";
    }
    return {};
}

int IoErrors(SaveBackendKind kind) {
    engine::Log().set_level(spdlog::level::off);
    CatalogueLoadResult content =
        CatalogueLoader::Load(std::filesystem::path(GAME_CONTENT_DIR) / "catalogue");
    if (!content.Ok()) {
        std::fprintf(stderr, "save-crash-test: the shipped content does not load\n");
        return 2;
    }
    char pattern[] = "/tmp/save-io-errors-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("save-crash-test: mkdtemp");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(pattern) / "data";
    const std::string backend(SaveBackendName(kind));
    const auto started = std::chrono::steady_clock::now();
    // A run with nothing failing counts the steps three saves take.
    std::int64_t total = 0;
    bool injected = false;
    if (const std::string problem = IoErrorRun(dir, kind, *content.Catalogue, 0, total, injected);
        !problem.empty()) {
        std::fprintf(stderr, "save-crash-test: io-errors (%s), no fault: %s\n", backend.c_str(),
                     problem.c_str());
        return 1;
    }
    int faults = 0;
    for (std::int64_t step = 1; step <= total; ++step) {
        std::int64_t steps = 0;
        const std::string problem =
            IoErrorRun(dir, kind, *content.Catalogue, step, steps, injected);
        if (!problem.empty()) {
            std::fprintf(stderr, "save-crash-test: io-errors (%s), step %lld of %lld: %s\n",
                         backend.c_str(), static_cast<long long>(step),
                         static_cast<long long>(total), problem.c_str());
            std::fprintf(stderr, "  data folder kept: %s\n", dir.c_str());
            return 1;
        }
        faults += injected ? 1 : 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "save-crash-test: io-errors (%s): %lld steps of 3 saves, each failed in turn: %d faults "
        "injected, %d reported, 0 good copies lost; %.1f s\n",
        backend.c_str(), static_cast<long long>(total), faults, faults, seconds);
    std::filesystem::remove_all(pattern);
    return 0;
}

// ---- the real game -----------------------------------------------------------

// Runs `game` on the folder as a battle with the bot; kills it after `after`
// (none: lets it finish). The exit status.
int RunGameFor(const std::string& game, const std::filesystem::path& dir, std::uint64_t seed,
               std::optional<std::chrono::microseconds> after) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (::chdir(dir.c_str()) != 0) {
            std::_Exit(126);
        }
        const std::string seedText = std::to_string(seed);
        ::execl(game.c_str(), game.c_str(), "--headless", "--start-level", "0:0", "--autoplay",
                "--max-seconds", "300", "--seed", seedText.c_str(), "--data-dir", "data",
                "--services", "services.json", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    if (after) {
        std::this_thread::sleep_for(*after);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Kills the real program at random moments of its runs, many of them in the
// save at the end of a won battle, and checks the store, every backup and the
// absence of quarantine copies (a kill never leaves a damaged file) after
// each kill. Every run that finished must have stored more coins.
int GameKills(int kills, std::uint64_t seed, SaveBackendKind kind, const std::string& game) {
    engine::Log().set_level(spdlog::level::off);
    char pattern[] = "/tmp/save-game-kill-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("save-crash-test: mkdtemp");
        return 2;
    }
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "services.json") << "{}";
    if (kind == SaveBackendKind::Keychain) {
        std::ofstream(dir / "data" / "deployment.json") << R"({"saveBackend": "keychain"})";
    }
    const engine::DataFolder folder = *engine::DataFolder::Open(dir / "data").folder;
    const std::string backend(SaveBackendName(kind));
    auto storedCoins = [&](std::string& problem) {
        const StoredDocumentResult stored = GetStoredDocument(folder, kind);
        bool valid = false;
        int coins = -1;
        const std::string shown = stored.ok ? CoinsOf(stored.text, valid, coins) : stored.error;
        if (stored.ok && stored.text.empty()) {
            return 0;
        }
        if (!valid) {
            problem = "the stored document does not read: " + shown;
        }
        return coins;
    };

    const auto started = std::chrono::steady_clock::now();
    std::string problem;
    const int status = RunGameFor(game, dir, seed, std::nullopt);
    const double runSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int coins = storedCoins(problem);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || coins <= 0 || !problem.empty()) {
        std::fprintf(stderr, "save-crash-test: the game's first battle did not store a win (%s)\n",
                     problem.c_str());
        return 1;
    }
    std::mt19937_64 random(seed);
    int finished = 0;
    int nearSave = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        // Half the kills anywhere in a run, half in its last fifth, where the
        // won battle is saved.
        const bool late = random() % 2 == 0;
        const double from = late ? 0.8 : 0.0;
        const double at =
            runSeconds * (from + (1.05 - from) * static_cast<double>(random() % 10000) / 10000.0);
        nearSave += late ? 1 : 0;
        const int result =
            RunGameFor(game, dir, seed + static_cast<std::uint64_t>(kill),
                       std::chrono::microseconds(static_cast<std::int64_t>(at * 1'000'000.0)));
        const bool ended = WIFEXITED(result);
        auto fail = [&](const std::string& what) {
            std::fprintf(stderr, "save-crash-test: game kill %d (seed %llu, %s, at %.2f s): %s\n",
                         kill, static_cast<unsigned long long>(seed), backend.c_str(), at,
                         what.c_str());
            std::fprintf(stderr, "  data folder kept: %s\n", dir.c_str());
            return 1;
        };
        if (ended && WEXITSTATUS(result) != 0) {
            return fail("the game exited with " + std::to_string(WEXITSTATUS(result)));
        }
        const int now = storedCoins(problem);
        if (!problem.empty()) {
            return fail(problem);
        }
        if (now < coins || (ended && now <= coins)) {
            return fail("stored " + std::to_string(now) + " coins after " + std::to_string(coins));
        }
        if (const std::string broken = BrokenBackup(folder, kind, now); !broken.empty()) {
            return fail(broken);
        }
        if (!folder.List(engine::kQuarantinePrefix).empty()) {
            return fail("a kill left a file the next start could not read");
        }
        finished += ended ? 1 : 0;
        coins = now;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "save-crash-test: %d kills of the real game (%s, seed %llu), %d near the battle's save, "
        "%d runs finished first: every store and backup whole, no progress lost; %d coins "
        "stored; %.1f s\n",
        kills, backend.c_str(), static_cast<unsigned long long>(seed), nearSave, finished, coins,
        seconds);
    std::filesystem::remove_all(dir);
    return 0;
}

constexpr const char* kUsage =
    "usage: save-crash-test KILLS [--seed N] [--backend savedGames|keychain] [--game PATH]\n"
    "       save-crash-test --io-errors [--backend savedGames|keychain]\n"
    "  kills a saving child process (or, with --game, the real game) KILLS times at\n"
    "  seeded random moments and checks that every store and backup reads back whole\n"
    "  after every kill; --io-errors fails every write, fsync and rename of a few\n"
    "  saves in turn and checks each failure is reported and no good copy is lost\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.empty()) {
        return Usage();
    }
    const bool ioErrors = args[0] == "--io-errors";
    const int kills = ioErrors ? 0 : std::atoi(args[0].c_str());
    std::uint64_t seed = 1;
    SaveBackendKind kind = SaveBackendKind::SavedGames;
    std::string game;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--seed") {
            seed = std::strtoull(args[i + 1].c_str(), nullptr, 10);
        } else if (args[i] == "--backend") {
            bool ok = false;
            kind = ParseBackend(args[i + 1], ok);
            if (!ok) {
                return Usage();
            }
        } else if (args[i] == "--game") {
            game = args[i + 1];
        } else {
            return Usage();
        }
    }
    if (args.size() % 2 == 0 || (!ioErrors && kills <= 0)) {
        return Usage();
    }
    if (ioErrors) {
        return IoErrors(kind);
    }
    if (!game.empty()) {
        return GameKills(kills, seed, kind, game);
    }
    return Parent(kills, seed, kind);
}
