// save-crash-test: progress must survive a crash in the middle of a save.
//   save-crash-test KILLS [--seed N] [--backend savedGames|keychain]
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

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// ---- the child ---------------------------------------------------------------

int Child(const std::string& dataDir, SaveBackendKind kind, ContentCatalogue& content) {
    engine::World world;
    auto opened = engine::DataFolder::Open(dataDir);
    if (!opened.folder) {
        return 2;
    }
    world.AddService(std::make_unique<engine::DataFolder>(*opened.folder));
    engine::SavedGames* store = nullptr;
    if (kind == SaveBackendKind::Keychain) {
        world.AddService(std::make_unique<engine::Keychain>(*opened.folder));
    } else {
        store = world.AddService(std::make_unique<engine::SavedGames>(world, *opened.folder));
    }
    engine::Entity* managers = world.CreateEntity("Managers");
    auto* game = managers->AddComponent<GameManager>();
    game->WireContent(content);
    auto* saves = managers->AddComponent<SaveManager>();
    GooglePlayGamesManager* cloud = nullptr;
    if (kind == SaveBackendKind::Keychain) {
        managers->AddComponent<IcloudManager>()->Load();
    } else {
        cloud = managers->AddComponent<GooglePlayGamesManager>();
        bool done = false;
        auto populated = saves->OnDataPopulated.Subscribe([&] { done = true; });
        auto failed = saves->OnError.Subscribe([&] { done = true; });
        auto cloudFailed = cloud->OnError.Subscribe([&] { done = true; });
        cloud->Authenticate();
        for (int frame = 0; !done && frame < 600; ++frame) {
            world.Step(kFrame);
        }
    }
    game->CheckUnlockFactionUnitsArena();
    // A failed save is a failed run: the parent sees the child stop without
    // telling that the save finished.
    bool saveFailed = false;
    auto saveError = saves->OnError.Subscribe([&] { saveFailed = true; });
    engine::Subscription cloudError;
    if (cloud != nullptr) {
        cloudError = cloud->OnError.Subscribe([&] { saveFailed = true; });
    }

    // From here on a failed save is worth a line on stderr.
    engine::Log().set_level(spdlog::level::err);
    int coins = game->RegularCurrencyAmount();
    Tell("ready " + std::to_string(coins));
    for (;;) {
        ++coins;
        game->SetRegularCurrencyAmount(coins);
        Tell("begin " + std::to_string(coins));
        saves->Save();
        // Frames pass between saves, so the play time grows as in the game.
        do {
            world.Step(kFrame);
        } while (store != nullptr && store->PendingResults() > 0);
        if (saveFailed) {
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
        // A random moment: during one of the first few saves, some way into it.
        const int save = static_cast<int>(random() % 4);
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

constexpr const char* kUsage =
    "usage: save-crash-test KILLS [--seed N] [--backend savedGames|keychain]\n"
    "  kills a saving child process KILLS times at seeded random moments and checks\n"
    "  that the stored document reads back whole after every kill\n";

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
    const int kills = std::atoi(args[0].c_str());
    std::uint64_t seed = 1;
    SaveBackendKind kind = SaveBackendKind::SavedGames;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--seed") {
            seed = std::strtoull(args[i + 1].c_str(), nullptr, 10);
        } else if (args[i] == "--backend") {
            bool ok = false;
            kind = ParseBackend(args[i + 1], ok);
            if (!ok) {
                return Usage();
            }
        } else {
            return Usage();
        }
    }
    if (kills <= 0 || args.size() % 2 == 0) {
        return Usage();
    }
    return Parent(kills, seed, kind);
}
