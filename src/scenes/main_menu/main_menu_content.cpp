/*
 * Reads the map layouts of the main menu from menus/maps.json, checks them against the content
 * catalogue, and has the menu, arena and map art drawn into the sprite set. Load keeps the layouts
 * that pass and appends a message for each fault it finds, so one bad entry does not stop the
 * others. MapOf looks through the kept layouts. LoadArt depends on the directory and layouts that
 * Load stored, so it has to come after it.
 */
#include "scenes/main_menu/main_menu_content.h"

#include "core/content_catalogue.h"
#include "core/faction_data.h"
#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_sprite_set.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace game {

namespace {

using Json = nlohmann::json;

// The map art is drawn at two thirds of its size in map units: sharp at the
// zooms a player uses most, a quarter of the memory of full size.
constexpr float kMapArtDensity = 2.0f / 3.0f;

// One SVG to draw: the file name without folder or extension, the size in pixels, and the border
// kept unstretched at the left and right, such as 36 for the counter.
struct MenuArt {
    const char* name;
    int width;
    int height;
    float sideBorder;
    // Drawn in the background: big art a screen can show a moment later.
    bool later = false;
};

// Everything under content/art/menus besides the maps, at its drawn size.
constexpr MenuArt kMenuArt[] = {
    {"background", 2400, 1440, 0.0f},  {"title_banner", 1100, 300, 0.0f},
    {"faction_card", 440, 640, 0.0f},  {"arena_card", 440, 640, 0.0f},
    {"creative_card", 440, 640, 0.0f}, {"chainlock", 440, 640, 0.0f},
    {"card_plank", 400, 110, 0.0f},    {"shield_weapons", 360, 360, 0.0f},
    {"city_humans", 240, 240, 0.0f},   {"city_orcs", 240, 240, 0.0f},
    {"city_dwarves", 240, 240, 0.0f},  {"city_sign", 260, 84, 0.0f},
    {"attack_icon", 128, 128, 0.0f},   {"star_plate", 200, 110, 0.0f},
    {"counter", 300, 80, 36.0f},       {"army_slot", 220, 220, 0.0f},
    {"army_slot_on", 220, 220, 0.0f},  {"army_board", 760, 640, 0.0f},
    {"army_stand", 520, 600, 0.0f},    {"reward_tile", 300, 300, 0.0f},
};

// The arena's art under content/art/arena: a backdrop a chapter, the level
// dots, the chapter chest, the unit cards and deck slots.
constexpr MenuArt kArenaArt[] = {
    {"chapter_1", 2400, 1440, 0.0f, true},
    {"chapter_2", 2400, 1440, 0.0f, true},
    {"chapter_3", 2400, 1440, 0.0f, true},
    {"dot_completed", 160, 178, 0.0f},
    {"dot_reached", 160, 178, 0.0f},
    {"dot_locked", 160, 178, 0.0f},
    {"chest", 240, 204, 0.0f},
    {"unit_card", 192, 225, 0.0f},
    {"deck_slot", 192, 225, 0.0f},
};

// Accepts exactly two numbers, so [10, 20] passes while [10] and [10, 20, 30] fail. On failure out
// is left as it was.
bool ReadVec2(const Json& v, engine::Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

}  // namespace

MainMenuContent MainMenuContent::Load(const std::string& contentDir,
                                      const ContentCatalogue& catalogue,
                                      std::vector<std::string>& problems) {
    MainMenuContent content;
    // Stored before anything can fail: even when the maps cannot be read, the returned content
    // knows its directory and LoadArt can still draw the two fixed tables.
    content._contentDir = contentDir;
    const std::string file = (std::filesystem::path(contentDir) / "menus" / "maps.json").string();
    std::ifstream in(file);
    if (!in) {
        problems.push_back(file + ": cannot be read");
        return content;
    }
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value that
    // the next check catches.
    const Json root = Json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("maps") ||
        !root["maps"].is_array()) {
        problems.push_back(file + ": expected an object with a \"maps\" array");
        return content;
    }
    const Json& maps = root["maps"];
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::string path = file + ": maps/" + std::to_string(i);
        const Json& m = maps[i];
        MapLayout layout;
        // Each key is tested with contains before it is read, because indexing a const JSON object
        // with a missing key is undefined behaviour.
        if (!m.is_object() || !m.contains("faction") || !m["faction"].is_string() ||
            !m.contains("art") || !m["art"].is_string()) {
            problems.push_back(path + ": expected \"faction\" and \"art\" names");
            continue;
        }
        layout.Faction = m["faction"].get<std::string>();
        layout.Art = m["art"].get<std::string>();
        if (!m.contains("size") || !ReadVec2(m["size"], layout.Size) || layout.Size.x <= 0.0f ||
            layout.Size.y <= 0.0f) {
            problems.push_back(path + "/size: expected [width, height] above 0");
            continue;
        }
        const FactionData* faction = nullptr;
        for (const auto& f : catalogue.Factions) {
            if (f->Name() == layout.Faction) {
                faction = &*f;
            }
        }
        if (faction == nullptr) {
            problems.push_back(path + "/faction: no faction \"" + layout.Faction + "\"");
            continue;
        }
        const Json* levels = m.contains("levels") ? &m["levels"] : nullptr;
        // The count must match exactly, since position l in the file belongs to level l of the
        // faction. A faction with 12 levels needs 12 positions.
        if (levels == nullptr || !levels->is_array() ||
            levels->size() != faction->Levels().size()) {
            problems.push_back(path + "/levels: expected one position for each of the " +
                               std::to_string(faction->Levels().size()) + " levels of " +
                               layout.Faction);
            continue;
        }
        bool ok = true;
        for (std::size_t l = 0; l < levels->size(); ++l) {
            engine::Vec2 p;
            if (!ReadVec2((*levels)[l], p) || p.x < 0.0f || p.y < 0.0f || p.x > layout.Size.x ||
                p.y > layout.Size.y) {
                problems.push_back(path + "/levels/" + std::to_string(l) +
                                   ": expected [x, y] inside the map");
                // The loop goes on after a bad position so that one run reports them all. The
                // layout is then dropped as a whole, because a skipped point would shift the later
                // ones onto the wrong levels.
                ok = false;
                continue;
            }
            layout.Levels.push_back(p);
        }
        if (ok) {
            content._maps.push_back(std::move(layout));
        }
    }
    // Every faction a player can open needs its map.
    for (const auto& f : catalogue.Factions) {
        if (!f->ComingSoon() && !f->Levels().empty() && content.MapOf(f->Name()) == nullptr) {
            bool reported = false;
            // Avoids a second message for a faction whose entry was already reported. It
            // recognises the earlier ones by their text, the quoted name or "levels of" and the
            // name, so rewording those messages affects this check.
            for (const auto& p : problems) {
                reported = reported || p.find("\"" + f->Name() + "\"") != std::string::npos ||
                           p.find("levels of " + f->Name()) != std::string::npos;
            }
            if (!reported) {
                problems.push_back(file + ": maps: no map for the faction \"" + f->Name() + "\"");
            }
        }
    }
    return content;
}

// Returns the first layout with that name, or null when there is none. The pointer leads into
// _maps, so it is valid only while this object lives and the list is unchanged.
const MapLayout* MainMenuContent::MapOf(const std::string& faction) const {
    for (const MapLayout& m : _maps) {
        if (m.Faction == faction) {
            return &m;
        }
    }
    return nullptr;
}

void MainMenuContent::LoadArt(engine::World& world) const {
    auto* sprites = world.GetService<engine::ui::UiSpriteSet>();
    if (sprites == nullptr) {
        return;
    }
    const std::filesystem::path art = std::filesystem::path(_contentDir) / "art";
    // The small pieces are drawn now; the backdrop and the maps, a few
    // seconds of drawing together, come in the background and appear when
    // ready (the backdrop first), so the menu opens at once.
    std::vector<engine::ui::UiSpriteSet::SvgRequest> now;
    std::vector<engine::ui::UiSpriteSet::SvgRequest> later;
    for (const MenuArt& a : kMenuArt) {
        const std::string name = std::string("menus/") + a.name;
        // The name serves both as the path under art and as the key for finding the sprite later,
        // as in Find("menus/army_slot").
        engine::ui::UiSpriteSet::SvgRequest request{
            name,     (art / (name + ".svg")).string(),         a.width,
            a.height, {a.sideBorder, a.sideBorder, 0.0f, 0.0f}, 1.0f};
        (a.later ? later : now).push_back(std::move(request));
    }
    for (const MapLayout& m : _maps) {
        // Maps are drawn below full size, and the density goes along with the request: a 2400 ×
        // 1440 map becomes 1600 × 960 pixels.
        later.push_back({m.Art,
                         (art / (m.Art + ".svg")).string(),
                         static_cast<int>(m.Size.x * kMapArtDensity),
                         static_cast<int>(m.Size.y * kMapArtDensity),
                         {},
                         kMapArtDensity});
    }
    for (const MenuArt& a : kArenaArt) {
        const std::string name = std::string("arena/") + a.name;
        (a.later ? later : now)
            .push_back({name, (art / (name + ".svg")).string(), a.width, a.height, {}, 1.0f});
    }
    // This call hands back its problems directly, so they are logged here, one warning each. The
    // background call below returns nothing that is used, and it takes over the list.
    for (const std::string& problem : sprites->LoadSvgs(now)) {
        engine::Log().warn("Main menu: {}", problem);
    }
    sprites->LoadSvgsInBackground(std::move(later));
}

}  // namespace game
