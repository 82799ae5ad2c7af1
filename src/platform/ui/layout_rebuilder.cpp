/*
 * Walks a subtree with two recursions per axis: Calculate lets usable layout elements measure
 * themselves, then Control lets usable controllers set sizes and positions. Both recursions turn
 * back at an inactive entity or one without a RectTransform, so nothing below it takes part. The
 * UiSystem, if there is one, is flagged as rebuilding for the whole run.
 */
#include "platform/ui/layout_rebuilder.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine::ui {

namespace {

bool Usable(Component* c) {
    return c->Enabled() && !c->IsBeingDestroyed();
}

void Calculate(Entity& e, bool horizontal) {
    if (!e.ActiveInHierarchy() || e.GetComponent<RectTransform>() == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < e.ChildCount(); ++i) {
        Calculate(*e.GetChild(i), horizontal);
    }
    for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
        Component* c = e.GetComponentAt(i);
        if (auto* element = dynamic_cast<ILayoutElement*>(c); element != nullptr && Usable(c)) {
            if (horizontal) {
                element->CalculateLayoutInputHorizontal();
            } else {
                element->CalculateLayoutInputVertical();
            }
        }
    }
}

void Control(Entity& e, bool horizontal) {
    if (!e.ActiveInHierarchy() || e.GetComponent<RectTransform>() == nullptr) {
        return;
    }
    // Two passes over the same components: those that control their own rectangle go first, so a
    // group on the same entity works with the size they set, whatever the component order.
    for (int pass = 0; pass < 2; ++pass) {
        const bool selfPass = pass == 0;
        for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
            Component* c = e.GetComponentAt(i);
            auto* controller = dynamic_cast<ILayoutController*>(c);
            if (controller == nullptr || !Usable(c) || controller->ControlsSelf() != selfPass) {
                continue;
            }
            if (horizontal) {
                controller->SetLayoutHorizontal();
            } else {
                controller->SetLayoutVertical();
            }
        }
    }
    for (std::size_t i = 0; i < e.ChildCount(); ++i) {
        Control(*e.GetChild(i), horizontal);
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    UiSystem* ui = root.GetWorld().GetService<UiSystem>();
    // The earlier value is kept and put back, so a call made inside a running rebuild does not
    // clear the flag for the outer one.
    const bool wasRebuilding = ui != nullptr && ui->Rebuilding();
    if (ui != nullptr) {
        ui->SetRebuilding(true);
    }
    Entity& e = root.GetEntity();
    Calculate(e, true);
    Control(e, true);
    Calculate(e, false);
    Control(e, false);
    if (ui != nullptr) {
        ui->SetRebuilding(wasRebuilding);
    }
}

}  // namespace engine::ui
