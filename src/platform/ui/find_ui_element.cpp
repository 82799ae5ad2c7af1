/*
 * Resolves the path to an entity and asks the world's UiSystem about it; when either is missing
 * the default state goes back.
 */
#include "platform/ui/find_ui_element.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace engine::ui {

ScriptHost::ElementState FindUiElement(World& world, std::string_view path) {
    ScriptHost::ElementState state;
    Entity* e = world.FindEntity(path, true);
    UiSystem* ui = world.GetService<UiSystem>();
    if (e == nullptr || ui == nullptr) {
        return state;
    }
    state.found = true;
    // Comes before the position query, so that centre is taken from current rectangles.
    ui->UpdateLayout();
    state.shown = ui->IsShown(*e);
    if (auto* s = e->GetComponent<Selectable>(); s != nullptr && s->Enabled()) {
        state.interactable = state.shown && s->IsInteractable();
    }
    if (auto* rt = e->GetComponent<RectTransform>()) {
        Vec2 screen;
        // When the conversion fails, centre keeps its default although found is already true.
        if (ui->LocalToScreen(*rt, rt->GetRect().Center(), screen)) {
            state.centre = ui->ScreenToReference(screen);
        }
    }
    return state;
}

}  // namespace engine::ui
