/*
 * Ties the panel's companions and the next button to its own enabling: both engine callbacks pass
 * through one routine, which skips references that resolve to null and moves the button only when
 * showing.
 */
#include "tutorial/tutorial_step_panel.h"

#include "platform/runtime/entity.h"
#include "platform/ui/rect_transform.h"

void TutorialStepPanel::OnEnable() {
    Show(true);
}

void TutorialStepPanel::OnDisable() {
    Show(false);
}

void TutorialStepPanel::Show(bool shown) {
    for (const engine::Ref<engine::Entity>& companion : Companions) {
        if (engine::Entity* e = companion.Get()) {
            e->SetActive(shown);
        }
    }
    if (engine::ui::RectTransform* next = NextButton.Get()) {
        if (shown) {
            next->SetAnchoredPosition(NextPosition);
        }
        next->GetEntity().SetActive(shown);
    }
}
