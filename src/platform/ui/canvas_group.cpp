/*
 * Merges the fade and lock settings of the canvas groups above an entity into one state. Effective
 * gathers the enabled groups on the way up, then folds them from the top down through Combine.
 */
#include "platform/ui/canvas_group.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"

namespace engine::ui {

void CanvasGroup::ReadFields(FieldReader& fields) {
    fields.Read("alpha", _alpha);
    fields.Read("interactable", _interactable);
    fields.Read("blocksRaycasts", _blocksRaycasts);
    fields.Read("ignoreParentGroups", _ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = math::Clamp01(alpha);
}

// Alphas multiply, so 0.5 under 0.5 gives 0.25, or 0.5 when this group ignores its parents. The
// flags are and-ed: a group cannot unlock what a parent locked.
CanvasGroup::State CanvasGroup::Combine(State parents) const {
    State s = _ignoreParentGroups ? State{} : parents;
    s.alpha *= _alpha;
    s.interactable = s.interactable && _interactable;
    s.blocksRaycasts = s.blocksRaycasts && _blocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::Effective(const Entity& entity) {
    // Collect nearest first, then fold from the top so ignoreParentGroups
    // cuts off exactly the groups above it.
    const CanvasGroup* chain[32];
    int count = 0;
    // The limit counts groups found, not levels climbed, and keeps writes inside the array.
    for (const Entity* e = &entity; e != nullptr && count < 32; e = e->Parent()) {
        if (auto* g = e->GetComponent<CanvasGroup>(); g != nullptr && g->Enabled()) {
            chain[count++] = g;
            if (g->_ignoreParentGroups) {
                break;
            }
        }
    }
    // With no group found this default is the answer: opaque, interactable and blocking raycasts.
    State s;
    for (int i = count - 1; i >= 0; --i) {
        s = chain[i]->Combine(s);
    }
    return s;
}

}  // namespace engine::ui
