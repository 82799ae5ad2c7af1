/*
 * Draws a card with a title and a line of balances read from the GameManager.
 * BuildPlaceholderScene hands the title and an empty label to the component, whose Start composes
 * the summary, logs it in full and shows it.
 */
#include "scenes/startup/placeholder_scene.h"

#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/startup/ui_builder.h"

#include <fmt/format.h>

namespace game {

// Without a GameManager the line still carries the title and the ": " that Start cuts at.
std::string PlaceholderScreen::Summary() const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return fmt::format("{}: no game state", title);
    }
    return fmt::format("{}: {} coins, {} crystals, {} stars", title, game->RegularCurrencyAmount(),
                       game->SpecialCurrencyAmount(), game->TotalStarsCollectedAmount);
}

void PlaceholderScreen::Start() {
    const std::string summary = Summary();
    engine::Log().info("{}", summary);
    // The card already shows the title, so the text is cut after the first ": ", which leaves "120
    // coins, 5 crystals, 7 stars". The title must not hold a ": " of its own.
    if (engine::ui::Text* text = summaryText.Get()) {
        text->SetText(summary.substr(summary.find(": ") + 2));
    }
}

void BuildPlaceholderScene(engine::World& world, const std::string& title) {
    engine::Entity* screen = startup_ui::Canvas(world, "Placeholder", 0);
    startup_ui::Panel(startup_ui::Fill(screen, "Background"), engine::Color::Hex(0x2A1A10));
    engine::ui::RectTransform* card =
        startup_ui::Rect(screen, "Card", {0.5f, 0.5f}, {}, {1100, 420});
    startup_ui::Panel(card, engine::Color::Hex(0xB8501E));
    startup_ui::Label(&card->GetEntity(), "Title", title, 72.0f, true)
        ->GetRectTransform()
        ->Stretch({40, 220}, {40, 40});
    engine::ui::Text* summary = startup_ui::Label(&card->GetEntity(), "Summary", "", 44.0f);
    summary->GetRectTransform()->Stretch({40, 60}, {40, 200});
    auto* placeholder = screen->AddComponent<PlaceholderScreen>();
    // Start reads both fields, so they have to be set before it runs.
    placeholder->title = title;
    placeholder->summaryText = summary;
}

}  // namespace game
