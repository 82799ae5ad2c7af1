// Toasts that tell the player what happened to the save, over every scene:
// a save that did not reach the store (once a run; the game keeps the
// progress and tries again at the next save) and a damaged save replaced
// by its last good backup. One canvas ("SaveNotice") kept across scenes,
// built with the start-up scene and listening to the SaveManager.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// Builds the notices once per world; later calls find them and do nothing.
void BuildSaveNotices(engine::World& world);

}  // namespace game
