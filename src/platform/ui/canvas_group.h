// Fades and locks a whole UI subtree: alpha multiplies every graphic below,
// interactable false disables every Selectable below, blocksRaycasts false
// lets pointers pass through. Groups multiply down the hierarchy unless one
// ignores its parents. Popups fade in and out with it.
#pragma once

#include "platform/runtime/component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    void ReadFields(FieldReader& fields) override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Combined effect of the enabled groups on entity and its ancestors.
    static State Effective(const Entity& entity);
    // Folds this group into what its parents gave.
    State Combine(State parents) const;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
