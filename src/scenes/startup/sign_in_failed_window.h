// The start-up scene's sign-in-failed window: a short message and a retry
// button wired to StartupManager::RetryClicked. Built hidden.
#pragma once

class StartupManager;

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {

engine::Entity* BuildSignInFailedWindow(engine::World& world, StartupManager& startup);

}  // namespace game
