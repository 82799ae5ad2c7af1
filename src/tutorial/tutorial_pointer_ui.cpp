/*
 * Swings the hand out from its rest position and back on unscaled time. OnEnable records the rest
 * position that Place offsets from, and OnDisable returns the hand there, so the next enable does
 * not record a shifted one.
 */
#include "tutorial/tutorial_pointer_ui.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <numbers>

void TutorialPointerUI::OnEnable() {
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) {
        _rest = rt->AnchoredPosition();
        _placed = true;
    }
    _phase = 0.0;
}

void TutorialPointerUI::Update() {
    _phase += static_cast<double>(GetWorld().GetTime().UnscaledDeltaTime()) * Frequency;
    // Keeps only the fraction of a cycle: phase 0 is at rest, 0.25 halfway and 0.5 the full
    // Amplitude.
    _phase -= std::floor(_phase);
    // Rests back, pushes forward: a tap, not a drift.
    const double wave = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * _phase);
    Place(static_cast<float>(wave) * Amplitude);
}

void TutorialPointerUI::OnDisable() {
    Place(0.0f);
}

void TutorialPointerUI::Place(float offset) {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (rt == nullptr || !_placed) {
        return;
    }
    rt->SetAnchoredPosition({_rest.x + Direction.x * offset, _rest.y + Direction.y * offset});
}
