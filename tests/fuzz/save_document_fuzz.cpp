// Save document fuzzing: arbitrary bytes go to SaveManager::ConvertToSaveData.
// A text that reads as a document must write, read back and write to the very
// same text (the game loads exactly what it saves), and must apply onto the
// shipped content as start-up applies it, after which the game's next
// document must read back and write unchanged too. Any break aborts with the
// texts involved, so libFuzzer keeps the input.
//
// The catalogue is loaded once per process. Each input that gets applied runs
// in a fresh world with new managers, on content whose progress fields are
// restored from a snapshot taken right after loading.
#include "core/catalogue_loader.h"
#include "core/game_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Longest input text shown in a failure report.
constexpr std::size_t kShownInput = 2000;

[[noreturn]] void Fail(std::string_view what, std::string_view input, std::string_view first,
                       std::string_view second) {
    std::fprintf(stderr, "\nsave document fuzz: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    const std::size_t shown = input.size() < kShownInput ? input.size() : kShownInput;
    std::fprintf(stderr, "input (%zu bytes): %.*s\n", input.size(), static_cast<int>(shown),
                 input.data());
    if (!first.empty()) {
        std::fprintf(stderr, "first:  %.*s\n", static_cast<int>(first.size()), first.data());
    }
    if (!second.empty()) {
        std::fprintf(stderr, "second: %.*s\n", static_cast<int>(second.size()), second.data());
    }
    std::abort();
}

// The run-time fields of every record that a document can change, as the
// content ships them.
class ContentProgress final {
public:
    explicit ContentProgress(const ContentCatalogue& content) {
        for (const auto& record : content.Records) {
            AutoResettingAsset* asset = record.get();
            if (auto* faction = dynamic_cast<FactionData*>(asset)) {
                _factions.push_back({faction, faction->StarsCollected});
            } else if (auto* level = dynamic_cast<FactionLevelData*>(asset)) {
                _levels.push_back({level, level->Unlocked, level->StarsCollected});
            } else if (auto* unit = dynamic_cast<UnitData*>(asset)) {
                _units.push_back({unit, unit->Status, unit->Level});
            } else if (auto* product = dynamic_cast<LevelProductData*>(asset)) {
                _products.push_back({product, product->QuantityOwned});
            } else if (auto* arena = dynamic_cast<ArenaData*>(asset)) {
                _arenas.push_back({arena, arena->LevelReached, arena->Unlocked()});
            }
        }
    }

    void Restore() const {
        for (const auto& f : _factions) {
            f.record->StarsCollected = f.stars;
        }
        for (const auto& l : _levels) {
            l.record->Unlocked = l.unlocked;
            l.record->StarsCollected = l.stars;
        }
        for (const auto& u : _units) {
            u.record->Status = u.status;
            u.record->Level = u.level;
        }
        for (const auto& p : _products) {
            p.record->QuantityOwned = p.owned;
        }
        for (const auto& a : _arenas) {
            a.record->LevelReached = a.levelReached;
            a.record->SetUnlocked(a.unlocked);
        }
    }

private:
    struct Faction {
        FactionData* record;
        int stars;
    };
    struct Level {
        FactionLevelData* record;
        bool unlocked;
        int stars;
    };
    struct Unit {
        UnitData* record;
        UnitData::UnitStatus status;
        int level;
    };
    struct Product {
        LevelProductData* record;
        int owned;
    };
    struct Arena {
        ArenaData* record;
        int levelReached;
        bool unlocked;
    };
    std::vector<Faction> _factions;
    std::vector<Level> _levels;
    std::vector<Unit> _units;
    std::vector<Product> _products;
    std::vector<Arena> _arenas;
};

// The game's managers in their own world, on the shipped content; the world
// and with it both singletons go away with the session.
struct Session {
    explicit Session(ContentCatalogue& content) {
        engine::Entity* managers = world.CreateEntity("Managers");
        game = managers->AddComponent<GameManager>();
        saves = managers->AddComponent<SaveManager>();
        game->WireContent(content);
    }

    std::string Document() const {
        return SaveManager::ConvertToJson(*saves->BuildSaveData(0.0f)).value_or("");
    }

    engine::World world;
    GameManager* game = nullptr;
    SaveManager* saves = nullptr;
};

struct Shipped {
    std::unique_ptr<ContentCatalogue> content;
    std::unique_ptr<ContentProgress> progress;
    std::string freshDocument;  // of a new game on this content
};

Shipped& LoadShipped() {
    static Shipped shipped = [] {
        // Rejected documents log an error each; the fuzzer reports on its own.
        engine::Log().sinks().clear();
        engine::Log().set_level(spdlog::level::off);
        const std::filesystem::path folder = std::filesystem::path(GAME_CONTENT_DIR) / "catalogue";
        CatalogueLoadResult loaded = CatalogueLoader::Load(folder);
        if (!loaded.Ok()) {
            for (const auto& problem : loaded.Problems) {
                std::fprintf(stderr, "%s\n", problem.ToString().c_str());
            }
            std::fprintf(stderr, "save document fuzz: the shipped content does not load\n");
            std::exit(1);
        }
        Shipped s;
        s.content = std::move(loaded.Catalogue);
        s.progress = std::make_unique<ContentProgress>(*s.content);
        s.freshDocument = Session(*s.content).Document();
        return s;
    }();
    return shipped;
}

// Writes `data`, reads the text back and writes again; returns the text.
std::string CheckRoundTrip(const SaveManager::SaveData& data, std::string_view input,
                           std::string_view what) {
    const std::optional<std::string> first = SaveManager::ConvertToJson(data);
    if (!first) {
        Fail(std::string(what) + " does not write", input, "", "");
    }
    const std::unique_ptr<SaveManager::SaveData> again = SaveManager::ConvertToSaveData(*first);
    if (again == nullptr) {
        Fail(std::string(what) + " writes a text that does not read back", input, *first, "");
    }
    const std::optional<std::string> second = SaveManager::ConvertToJson(*again);
    if (second != first) {
        Fail(std::string(what) + " reads back as a different document", input, *first,
             second.value_or("(does not write)"));
    }
    return *first;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LoadShipped();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<SaveManager::SaveData> document = SaveManager::ConvertToSaveData(input);
    if (document == nullptr) {
        return 0;
    }
    CheckRoundTrip(*document, input, "the document");

    Shipped& shipped = LoadShipped();
    shipped.progress->Restore();
    Session session(*shipped.content);
    if (session.Document() != shipped.freshDocument) {
        Fail("restoring the shipped progress left state behind", input, shipped.freshDocument,
             session.Document());
    }
    int populated = 0;
    int errors = 0;
    auto onPopulated = session.saves->OnDataPopulated.Subscribe([&] { ++populated; });
    auto onError = session.saves->OnError.Subscribe([&] { ++errors; });
    session.saves->PopulateData(*document);
    if (populated != 1 || errors != 0) {
        Fail("applying a document that reads did not end in OnDataPopulated alone", input, "", "");
    }
    const std::string next = session.saves->GetSaveJson();
    const std::unique_ptr<SaveManager::SaveData> nextDocument =
        SaveManager::ConvertToSaveData(next);
    if (nextDocument == nullptr) {
        Fail("the game's document after applying does not read back", input, next, "");
    }
    if (CheckRoundTrip(*nextDocument, input, "the game's document after applying") != next) {
        Fail("the game's document after applying changes when read and written", input, next, "");
    }
    return 0;
}
