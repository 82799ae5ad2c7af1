// What the main menu is drawn from: the faction maps' layouts (art, size in
// map units, each level's marker position) from content/menus/maps.json,
// checked at start-up like the rest of the content, and the menu's art,
// rasterised on every core the first time the menu is built and kept in
// the UI's sprite set for the rest of the run.
#pragma once

#include "platform/math/vec.h"

#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

struct ContentCatalogue;

namespace game {

struct MapLayout {
    // The faction's Name in the catalogue.
    std::string Faction;
    // Sprite name of the map art, "menus/maps/humans" for
    // content/art/menus/maps/humans.svg.
    std::string Art;
    // Map units; the map panel has this size in reference pixels.
    engine::Vec2 Size;
    // Marker centre of level i, in map units from the top-left, y down.
    std::vector<engine::Vec2> Levels;
};

class MainMenuContent final {
public:
    // The layouts, or one problem per fault ("…/maps.json: maps/1/levels:
    // 11 positions for the 12 levels of Orcs").
    static MainMenuContent Load(const std::string& contentDir, const ContentCatalogue& catalogue,
                                std::vector<std::string>& problems);

    const std::vector<MapLayout>& Maps() const { return _maps; }
    // The layout of the faction with that Name, or null.
    const MapLayout* MapOf(const std::string& faction) const;
    const std::string& ContentDir() const { return _contentDir; }

    // Rasterises the menu art into the world's UI sprite set, once a run;
    // a file that cannot be drawn is logged and its sprite left out.
    void LoadArt(engine::World& world) const;

private:
    std::string _contentDir;
    std::vector<MapLayout> _maps;
};

}  // namespace game
