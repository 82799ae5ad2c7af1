// savetool: the save document seen exactly as the game sees it.
//   savetool check FILE   "valid" and 0 when FILE would load, else the reason and 1
//   savetool apply FILE   applies FILE onto the shipped content as start-up does
//                         and prints the document the game would save next (play
//                         time from FILE alone); the reason and 1 when it would not load
//   savetool new          prints the document of a fresh game
//   savetool put DATA_DIR FILE  stores FILE as the saved document of that data
//                         folder, in the backend the deployment setting chooses;
//                         the reason and 1 when FILE is not a document
//   savetool get DATA_DIR prints the document stored there (1 when there is none)
//   savetool creative-code make FILE  prints the share code of the creative level
//                         in FILE (JSON); the reason and 1 when it is not a level
//   savetool creative-code read CODE  prints the level of a share code as JSON;
//                         the reason and 1 for a bad code
// --content DIR picks another content folder (or its catalogue folder).
#include "core/catalogue_loader.h"
#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "creative/creative_share_code.h"
#include "persistence/save_manager.h"
#include "persistence/stored_document.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/json_io.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: savetool check FILE | apply FILE | new | put DATA_DIR FILE | get DATA_DIR"
    " | creative-code make FILE | creative-code read CODE  [--content DIR]\n"
    "  check FILE            'valid' and 0 when FILE would load, else the reason and 1\n"
    "  apply FILE            the document the game would save next after loading FILE\n"
    "  new                   the document of a fresh game\n"
    "  put DATA_DIR FILE     stores FILE as the saved document of that data folder\n"
    "  get DATA_DIR          prints the document stored there (1 when there is none)\n"
    "  creative-code make FILE  the share code of the creative level in FILE (JSON)\n"
    "  creative-code read CODE  the creative level of a share code, as JSON\n"
    "  --content DIR         another content folder (or its catalogue folder)\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

std::filesystem::path CatalogueFolder(const std::filesystem::path& content) {
    return std::filesystem::exists(content / "catalogue") ? content / "catalogue" : content;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's managers over freshly loaded content, without a scene.
struct Session {
    engine::World world;
    std::unique_ptr<ContentCatalogue> content;
    GameManager* game = nullptr;
    SaveManager* saves = nullptr;
};

bool Open(Session& session, const std::filesystem::path& contentDir) {
    CatalogueLoadResult loaded = CatalogueLoader::Load(CatalogueFolder(contentDir));
    if (!loaded.Ok()) {
        for (const auto& problem : loaded.Problems) {
            std::fprintf(stderr, "%s\n", problem.ToString().c_str());
        }
        return false;
    }
    session.content = std::move(loaded.Catalogue);
    engine::Entity* managers = session.world.CreateEntity("Managers");
    session.game = managers->AddComponent<GameManager>();
    session.saves = managers->AddComponent<SaveManager>();
    session.game->WireContent(*session.content);
    return true;
}

// The data folder and the backend its deployment setting chooses; false
// (with the reason printed) when either cannot be used.
bool OpenStore(const std::filesystem::path& contentDir, const std::string& dataDir,
               std::optional<engine::DataFolder>& folder, SaveBackendKind& kind) {
    engine::DataFolderOpenResult opened = engine::DataFolder::Open(dataDir);
    if (!opened.folder) {
        std::fprintf(stderr, "savetool: cannot use %s: %s\n", dataDir.c_str(),
                     opened.error.c_str());
        return false;
    }
    folder = std::move(opened.folder);
    const engine::DeploymentConfig::LoadResult deployment =
        engine::DeploymentConfig::Load(contentDir, &*folder);
    for (const std::string& problem : deployment.errors) {
        std::fprintf(stderr, "savetool: deployment: %s\n", problem.c_str());
    }
    const SaveBackendChoice choice = ReadSaveBackendChoice(deployment.config);
    if (!choice.error.empty()) {
        std::fprintf(stderr, "savetool: %s\n", choice.error.c_str());
        return false;
    }
    kind = choice.kind;
    return true;
}

int Put(const std::filesystem::path& contentDir, const std::string& dataDir,
        const std::string& file) {
    const std::optional<std::string> text = ReadWhole(file);
    if (!text) {
        std::fprintf(stderr, "savetool: cannot read %s\n", file.c_str());
        return 1;
    }
    std::optional<engine::DataFolder> folder;
    SaveBackendKind kind{};
    if (!OpenStore(contentDir, dataDir, folder, kind)) {
        return 1;
    }
    engine::Log().sinks().clear();
    engine::LogCapture capture;
    const engine::IoResult stored = PutStoredDocument(*folder, kind, *text);
    if (!stored.ok) {
        for (const std::string& line : capture.Lines()) {
            std::cout << line << "\n";
        }
        std::fprintf(stderr, "savetool: %s\n", stored.error.c_str());
        return 1;
    }
    std::cout << "stored (" << SaveBackendName(kind) << ")\n";
    return 0;
}

int Get(const std::filesystem::path& contentDir, const std::string& dataDir) {
    // Reading never makes a data folder: a mistyped path is reported as such.
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "savetool: no data folder %s\n", dataDir.c_str());
        return 1;
    }
    std::optional<engine::DataFolder> folder;
    SaveBackendKind kind{};
    if (!OpenStore(contentDir, dataDir, folder, kind)) {
        return 1;
    }
    const StoredDocumentResult stored = GetStoredDocument(*folder, kind);
    if (!stored.ok) {
        std::fprintf(stderr, "savetool: %s\n", stored.error.c_str());
        return 1;
    }
    if (stored.text.empty()) {
        std::fprintf(stderr, "savetool: no document stored in %s (%s)\n", dataDir.c_str(),
                     std::string(SaveBackendName(kind)).c_str());
        return 1;
    }
    std::cout << stored.text << "\n";
    return 0;
}

// creative-code make FILE | read CODE, against the content's catalogue.
int CreativeCode(const std::filesystem::path& contentDir, const std::string& verb,
                 const std::string& argument) {
    Session session;
    if (!Open(session, contentDir)) {
        return 1;
    }
    const CreativeLevelData* level = session.content->CreativeLevel;
    const CreativeShareCode codec(
        session.game->Factions,
        level != nullptr ? static_cast<int>(level->CreativeItemDB().size()) : 0);
    if (verb == "make") {
        const std::optional<std::string> text = ReadWhole(argument);
        if (!text) {
            std::fprintf(stderr, "savetool: cannot read %s\n", argument.c_str());
            return 1;
        }
        const engine::json::ParseResult parsed = engine::json::Parse(*text);
        if (!parsed.ok) {
            std::printf("%s: %s\n", argument.c_str(), parsed.error.c_str());
            return 1;
        }
        const CreativeShareCode::ReadResult read = codec.FromJson(parsed.value);
        std::string problem = read.reason;
        const std::string code = read.Ok() ? codec.Make(read.level, problem) : std::string();
        if (code.empty()) {
            std::printf("%s: %s\n", argument.c_str(), problem.c_str());
            return 1;
        }
        std::printf("%s\n", code.c_str());
        return 0;
    }
    const CreativeShareCode::ReadResult read = codec.Read(argument);
    if (!read.Ok()) {
        std::printf("%s\n", read.reason.c_str());
        return 1;
    }
    const engine::json::DumpResult dumped = engine::json::Dump(codec.ToJson(read.level));
    std::printf("%s\n", dumped.text.c_str());
    return dumped.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::filesystem::path contentDir = GAME_CONTENT_DIR;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content") {
            if (i + 1 >= args.size()) {
                return Usage();
            }
            contentDir = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            break;
        }
    }
    if (!args.empty() && args[0] == "creative-code") {
        if (args.size() != 3 || (args[1] != "make" && args[1] != "read")) {
            return Usage();
        }
        engine::Log().set_level(spdlog::level::warn);
        return CreativeCode(contentDir, args[1], args[2]);
    }
    const bool withFile = !args.empty() && (args[0] == "check" || args[0] == "apply");
    const bool withStore = !args.empty() && (args[0] == "put" || args[0] == "get");
    if (withStore) {
        if (args.size() != (args[0] == "put" ? 3u : 2u)) {
            return Usage();
        }
        return args[0] == "put" ? Put(contentDir, args[1], args[2]) : Get(contentDir, args[1]);
    }
    if (args.empty() || (withFile && args.size() != 2) ||
        (!withFile && args != std::vector<std::string>{"new"})) {
        return Usage();
    }

    // Log lines are the tool's output: errors become the reason printed,
    // warnings (skipped entries) go to stderr.
    engine::Log().sinks().clear();
    engine::Log().set_level(spdlog::level::warn);
    engine::LogCapture capture;

    Session session;
    if (!Open(session, contentDir)) {
        return 1;
    }
    if (args[0] == "new") {
        session.game->CheckUnlockFactionUnitsArena();
        std::cout << session.saves->GetSaveJson() << "\n";
        return 0;
    }

    const std::optional<std::string> text = ReadWhole(args[1]);
    if (!text) {
        std::fprintf(stderr, "savetool: cannot read %s\n", args[1].c_str());
        return 1;
    }
    bool failed = false;
    auto onError = session.saves->OnError.Subscribe([&] { failed = true; });
    session.saves->Load(*text);
    for (const std::string& line : capture.Lines()) {
        if (failed) {
            std::cout << line << "\n";
        } else {
            std::cerr << line << "\n";
        }
    }
    if (failed) {
        return 1;
    }
    if (args[0] == "check") {
        std::cout << "valid\n";
        return 0;
    }
    session.game->CheckUnlockFactionUnitsArena();
    std::cout << session.saves->GetSaveJson() << "\n";
    return 0;
}
