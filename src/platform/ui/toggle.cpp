/*
 * Switches a toggle's state, shows or hides its graphic to match, and keeps the toggles of a group
 * exclusive. Clicks and setters end in Set, which turns the rest of the group off through NotifyOn
 * before raising the toggle's own event.
 */
#include "platform/ui/toggle.h"

#include "platform/runtime/entity.h"

#include <algorithm>

namespace engine::ui {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) {
        g->Unregister(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) {
        old->Unregister(this);
    }
    _group = group;
    if (group != nullptr) {
        group->Register(this);
        // A toggle that joins while on wins over the members already on.
        if (_isOn) {
            group->NotifyOn(this);
        }
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // In a group that needs one toggle on, the on one stays on.
    if (_isOn && _group && !_group->AllowSwitchOff()) {
        return;
    }
    SetIsOn(!_isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) {
        return;
    }
    _isOn = on;
    // The state is stored first, so a handler run by the others sees this toggle on. They raise
    // their events even when this one is set without notifying.
    if (on && _group) {
        _group->NotifyOn(this);
    }
    ShowGraphic();
    if (notify) {
        OnValueChanged.Raise(_isOn);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) {
        g->SetEnabled(_isOn);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(_toggles.begin(), _toggles.end(), Ref<Toggle>(t)) == _toggles.end()) {
        _toggles.push_back(t);
    }
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(_toggles, Ref<Toggle>(t));
}

void ToggleGroup::NotifyOn(Toggle* on) {
    // Loops over a copy, because handlers raised by SetIsOn may add or remove toggles.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(_toggles)) {
        if (t && t.Get() != on) {
            t->SetIsOn(false);
        }
    }
}

}  // namespace engine::ui
