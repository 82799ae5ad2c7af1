/*
 * Settles which size counts when several components of one entity report one. The three size
 * getters share a single scan, Query, and differ only in the value they read and the axis.
 * LayoutElement feeds that scan with its overrides and marks the layout dirty through UiSystem
 * when they change, while TakesPartInLayout decides which children a group counts at all.
 */
#include "platform/ui/layout_element.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace engine::ui {

void LayoutElement::ReadFields(FieldReader& fields) {
    fields.Read("ignoreLayout", _ignoreLayout);
    fields.Read("minWidth", _minWidth);
    fields.Read("minHeight", _minHeight);
    fields.Read("preferredWidth", _preferredWidth);
    fields.Read("preferredHeight", _preferredHeight);
    fields.Read("flexibleWidth", _flexibleWidth);
    fields.Read("flexibleHeight", _flexibleHeight);
}

void LayoutElement::Dirty() {
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        ui->MarkLayoutDirty();
    }
}

namespace LayoutUtility {
namespace {

// Unset (negative) values are skipped before priorities are compared, so a LayoutElement that sets
// only a min width doesn't hide a Text's preferred width. With 80 at priority 1 and 120 at
// priority 0 the result is 80; with 120 and 90 at equal priority it is 120.
template <typename Read>
float Query(const RectTransform& rt, Read read, float fallback) {
    const Entity& e = rt.GetEntity();
    int bestPriority = -1000;
    float best = fallback;
    for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
        Component* c = e.GetComponentAt(i);
        // ILayoutElement isn't derived from Component, so finding it takes a cast across the
        // object's bases.
        auto* element = dynamic_cast<ILayoutElement*>(c);
        if (element == nullptr || !c->Enabled() || c->IsBeingDestroyed()) {
            continue;
        }
        const float v = read(*element);
        if (v < 0.0f) {
            continue;
        }
        const int priority = element->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = v;
        } else if (priority == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}

}  // namespace

float GetMinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Query(
                           rt, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f)
                     : Query(
                           rt, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float GetPreferredSize(const RectTransform& rt, int axis) {
    const float preferred =
        axis == 0 ? Query(
                        rt, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f)
                  : Query(
                        rt, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
    // The min size wins over a smaller preferred one: preferred 50 with min 80 gives 80.
    return std::max(preferred, GetMinSize(rt, axis));
}

float GetFlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Query(
                           rt, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f)
                     : Query(
                           rt, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

bool TakesPartInLayout(const Entity& child) {
    if (!child.ActiveInHierarchy() || child.GetComponent<RectTransform>() == nullptr) {
        return false;
    }
    const auto* le = child.GetComponent<LayoutElement>();
    // The ignore flag counts only while its LayoutElement is enabled; a child without one takes
    // part.
    return le == nullptr || !le->Enabled() || !le->IgnoreLayout();
}

}  // namespace LayoutUtility

}  // namespace engine::ui
