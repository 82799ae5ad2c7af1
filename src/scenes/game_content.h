// Everything the game is made of, loaded once at start-up for every scene:
// the catalogue (checked, template names included), the manager singletons
// that hold it (GameManager, SaveManager, AnalyticsManager, kept across
// scenes), the audio manager with every sound (the battle's sound services
// play through it), the battle art and the entity templates with their component registry
// (world services). Any problem stops start-up with its file and path.
#pragma once

#include "core/content_catalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

class GameManager;

class GameContent final {
public:
    // Null, with one message per problem, when the content is not valid.
    static std::unique_ptr<GameContent> Load(engine::World& world, const std::string& contentDir,
                                             std::vector<std::string>& problems);

    ContentCatalogue& Catalogue() { return *_catalogue; }
    GameManager& Game() { return *_game; }

private:
    GameContent() = default;

    std::unique_ptr<ContentCatalogue> _catalogue;
    GameManager* _game = nullptr;
};
