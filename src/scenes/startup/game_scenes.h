// The start-up part of the game program: loads the content catalogue, adds
// the save services of the configured backend, registers the start-up scene
// (0) and, until their own screens exist, placeholder main-menu (1) and
// tutorial (3) scenes, and publishes the start-up keys of the run report
// ("loaded", "tutorialCompleted", "regularCurrency", "specialCurrency",
// "totalStars").
#pragma once

#include <string>
#include <vector>

namespace engine {
class AppHost;
}

namespace game {

// Empty when the game can start; else each problem (bad content, a bad
// deployment setting), and the game must not start.
std::vector<std::string> RegisterStartupScenes(engine::AppHost& host);

}  // namespace game
