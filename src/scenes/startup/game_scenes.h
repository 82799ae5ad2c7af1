// The start-up part of the game program: adds the save services of the
// configured backend, registers the start-up scene
// (0) and, until their own screens exist, placeholder main-menu (1) and
// tutorial (3) scenes, and publishes the start-up keys of the run report
// ("loaded", "tutorialCompleted", "regularCurrency", "specialCurrency",
// "totalStars").
#pragma once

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
std::vector<std::string> RegisterStartupScenes(engine::World& world, engine::RunReport& report);

}  // namespace game
