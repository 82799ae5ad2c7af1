/*
 * Gets battle art and entity templates from disk into the engine. LoadBattleSprites gathers the
 * SVG files, finds the options for each folder and hands all requests to the sprite library in one
 * go; LoadBattleTemplates builds the registry, then the library on top of it. Both go on past
 * single failures where they can and return the problems as text, so an empty list means success.
 * FindBattleTemplate works only after the templates were loaded into the same world.
 */
#include "battle/battle_content.h"

#include "battle/battle_components.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderOptions = "sprites.json";

// How the sprites of one folder are made: "pivot" [x, y] as a part of the
// sprite from its bottom-left, "pixelsPerUnit", and "scale" of the art's own
// pixel size (or "pixelHeight" to rasterise at a fixed height).
std::optional<engine::SpriteOptions> ReadFolderOptions(const fs::path& file,
                                                       std::vector<std::string>& problems) {
    std::ifstream in(file);
    // Parsing without exceptions: a file that is broken or cannot be read comes back as discarded
    // and is reported below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back(file.string() + ": not a JSON object");
        return std::nullopt;
    }
    engine::SpriteOptions o;
    // A missing key quietly keeps the default, while a value of the wrong type is reported and
    // then keeps it as well.
    auto number = [&](const char* key, float fallback) -> float {
        const auto it = doc.find(key);
        if (it == doc.end()) {
            return fallback;
        }
        if (!it->is_number()) {
            problems.push_back(file.string() + ": /" + key + ": expected a number");
            return fallback;
        }
        return it->get<float>();
    };
    if (const auto pivot = doc.find("pivot"); pivot != doc.end()) {
        if (pivot->is_array() && pivot->size() == 2 && (*pivot)[0].is_number() &&
            (*pivot)[1].is_number()) {
            o.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
        } else {
            problems.push_back(file.string() + ": /pivot: expected [x, y]");
        }
    }
    o.pixelsPerUnit = number("pixelsPerUnit", o.pixelsPerUnit);
    o.scale = number("scale", o.scale);
    o.pixelHeight = static_cast<int>(number("pixelHeight", static_cast<float>(o.pixelHeight)));
    return o;
}

}  // namespace

std::vector<std::string> LoadBattleSprites(engine::SpriteLibrary& sprites,
                                           const std::string& artFolder) {
    std::vector<std::string> problems;
    const fs::path root(artFolder);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        problems.push_back(artFolder + ": no such folder");
        return problems;
    }
    std::vector<fs::path> files;
    // The error code overload ends the walk on an error instead of throwing.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".svg") {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified, so sorting gives the requests and the messages the same
    // order on every machine.
    std::sort(files.begin(), files.end());
    // Options by folder; a folder without sprites.json uses its parent's, and
    // art outside any such folder is not battle art.
    std::map<fs::path, std::optional<engine::SpriteOptions>> byFolder;
    // Climbs from a folder towards the root until a sprites.json is found. A lambda cannot name
    // itself, so it is passed in as self.
    auto optionsFor = [&](const fs::path& folder,
                          auto& self) -> std::optional<engine::SpriteOptions> {
        if (auto found = byFolder.find(folder); found != byFolder.end()) {
            return found->second;
        }
        std::optional<engine::SpriteOptions> o;
        if (fs::exists(folder / kFolderOptions)) {
            o = ReadFolderOptions(folder / kFolderOptions, problems);
        } else if (folder != root && folder.has_parent_path()) {
            o = self(folder.parent_path(), self);
        }
        // Failures are remembered too: a bad sprites.json is reported once, and the art that
        // depends on it is skipped rather than given options from further up.
        byFolder[folder] = o;
        return o;
    };
    std::vector<engine::SpriteLibrary::Request> requests;
    for (const fs::path& file : files) {
        const std::optional<engine::SpriteOptions> o = optionsFor(file.parent_path(), optionsFor);
        if (!o) {
            continue;
        }
        // The sprite's name is its path below the root without the extension, with forward slashes
        // on every platform: units/archer.svg becomes "units/archer".
        requests.push_back(
            {fs::relative(file, root).replace_extension().generic_string(), file.string(), *o});
    }
    for (const auto& r : sprites.LoadSprites(requests)) {
        if (!r.Ok()) {
            problems.push_back(r.Error());
        }
    }
    return problems;
}

std::vector<std::string> LoadBattleTemplates(engine::World& world,
                                             const std::string& templatesFolder) {
    auto* registry = world.AddService(std::make_unique<engine::ComponentRegistry>());
    engine::RegisterPhysicsComponents(*registry);
    engine::RegisterRenderComponents(*registry);
    engine::RegisterAudioComponents(*registry);
    RegisterBattleComponents(*registry);
    // The library is built on the registry, so the registry has to be added first.
    auto* library = world.AddService(std::make_unique<engine::TemplateLibrary>(*registry));
    std::vector<std::string> problems = library->LoadFolder(templatesFolder);
    // Validation runs only when every template loaded cleanly, so load errors are not followed by
    // errors that merely result from them.
    if (problems.empty()) {
        problems = library->Validate(world);
    }
    return problems;
}

const engine::Template* FindBattleTemplate(const engine::World& world, const std::string& name) {
    const auto* library = world.GetService<engine::TemplateLibrary>();
    // An empty name and a world without a library both give null, so callers need just one check.
    return library != nullptr && !name.empty() ? library->Find(name) : nullptr;
}
