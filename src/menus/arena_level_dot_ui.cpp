/*
 * Puts the given shield and level number on the dot's child image and text; if either is missing,
 * the other is still set.
 */
#include "menus/arena_level_dot_ui.h"

#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

void ArenaLevelDotUI::Setup(const engine::ui::UiSprite* shield, int level) {
    if (auto* image = GetComponentInChildren<engine::ui::Image>(true)) {
        image->SetSprite(shield);
    }
    if (auto* text = GetComponentInChildren<engine::ui::Text>(true)) {
        text->SetText(std::to_string(level));
    }
}
