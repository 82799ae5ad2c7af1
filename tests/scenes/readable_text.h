// Finds the texts of a built scene that a phone would show too small: every
// text on a screen canvas, shown or not, whose size is under the readable
// size (28 pixels at 1080 lines). Best fit never shrinks below it either:
// the game sets it as the UI's floor. Screen canvases are laid out in
// 1080-line reference pixels, so canvas units are those pixels.
#pragma once

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scenes/ui_kit.h"

#include <string>
#include <vector>

namespace scenes_test {

inline std::string PathOf(const engine::Entity& e) {
    std::string path = e.Name();
    for (const engine::Entity* p = e.Parent(); p != nullptr; p = p->Parent()) {
        path = p->Name() + "/" + path;
    }
    return path;
}

// "path: size" of each text under the floor.
inline std::vector<std::string> TextsTooSmall(engine::World& world) {
    std::vector<std::string> small;
    for (engine::ui::Text* text : world.FindAll<engine::ui::Text>(true)) {
        const auto* canvas = text->GetEntity().GetComponentInParent<engine::ui::Canvas>(true);
        if (canvas == nullptr) {
            continue;
        }
        const engine::ui::Canvas* root = canvas;
        for (const engine::Entity* p = &canvas->GetEntity(); p != nullptr; p = p->Parent()) {
            if (auto* c = p->GetComponent<engine::ui::Canvas>()) {
                root = c;
            }
        }
        if (root->GetRenderMode() != engine::ui::Canvas::RenderMode::ScreenSpaceOverlay) {
            continue;
        }
        if (text->FontSize() < game::ui_kit::kReadableTextSize) {
            small.push_back(PathOf(text->GetEntity()) + ": " + std::to_string(text->FontSize()));
        }
    }
    return small;
}

}  // namespace scenes_test
