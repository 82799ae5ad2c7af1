// The start-up part of the game program: adds the save services of the
// configured backend, registers the start-up scene (0) and publishes the
// start-up keys of the run report ("loaded", "tutorialCompleted",
// "regularCurrency", "specialCurrency", "totalStars", and "quarantined": the
// names of the quarantine copies of unreadable files made in the run).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class RunReport;
class World;
}  // namespace engine

namespace game {

// Empty when the game can start; else each problem (a bad deployment
// setting), and the game must not start. The world must hold the data
// folder, the settings store and the deployment values; the game's content
// with its GameManager and SaveManager is loaded before (GameContent).
// enterInstead, when set, replaces the way on to the menu or the tutorial
// once the save is loaded (a battle started from the command line).
std::vector<std::string> RegisterStartupScenes(engine::World& world, engine::RunReport& report,
                                               std::function<void()> enterInstead = {});

}  // namespace game
