#include "scenes/startup/placeholder_scene.h"

#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <fmt/format.h>

namespace game {

std::string PlaceholderScreen::Summary() const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return fmt::format("{}: no game state", title);
    }
    return fmt::format("{}: {} coins, {} crystals, {} stars", title, game->RegularCurrencyAmount(),
                       game->SpecialCurrencyAmount(), game->TotalStarsCollectedAmount);
}

void PlaceholderScreen::Start() {
    engine::Log().info("{}", Summary());
}

void BuildPlaceholderScene(engine::World& world, const std::string& title) {
    engine::Entity* screen = world.CreateEntity("Placeholder");
    screen->AddComponent<PlaceholderScreen>()->title = title;
}

}  // namespace game
