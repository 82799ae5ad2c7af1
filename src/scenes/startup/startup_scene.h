// Scene 0: the long-lived managers (game state, save document, cloud save
// backend) on entities that survive scene changes, the StartupManager with
// its sign-in-failed window and load-failed popup, and the save notices.
#pragma once

#include "persistence/stored_document.h"
#include "platform/core/event.h"

#include <functional>

namespace engine {
class World;
}

namespace game {

// What the run report tells about start-up.
struct StartupRecord {
    bool loaded = false;  // a document was applied
    engine::Subscription populated;
};

// Builds the scene; the world must hold the services of `backend`
// (engine::SavedGames, or engine::Keychain and the data folder). The game
// state and save managers loaded with the content are used; a scene built
// without them makes empty ones. When enterInstead is set, start-up calls it
// in place of entering the main menu or the tutorial.
void BuildStartupScene(engine::World& world, SaveBackendKind backend, StartupRecord& record,
                       std::function<void()> enterInstead = {});

}  // namespace game
