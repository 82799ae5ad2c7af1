// The start-up popup shown when stored progress is there but cannot be read
// ("Popup/LoadFailed"): it tells the player a copy was kept and offers
// Retry ("Popup/LoadFailed/Retry") and Start fresh
// ("Popup/LoadFailed/StartFresh"), wired to the StartupManager. Built hidden
// over a dimmed screen; lives with the start-up scene.
#pragma once

class StartupManager;

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {

engine::Entity* BuildLoadFailedPopup(engine::World& world, StartupManager& startup);

}  // namespace game
