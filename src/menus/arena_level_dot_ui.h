// One dot on the arena menu's chapter row: a shield sprite that says whether
// its level is won, next to play or still ahead, and the level's number.
// The image and the text are among the dot's children; the arena menu sets
// each dot up on every activation.
#pragma once

#include "platform/runtime/component.h"

namespace engine::ui {
struct UiSprite;
}  // namespace engine::ui

class ArenaLevelDotUI final : public engine::Component {
public:
    // The dot's image shows shield, its text the 1-based level number.
    void Setup(const engine::ui::UiSprite* shield, int level);
};
