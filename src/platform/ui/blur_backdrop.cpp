/*
 * Hands the mesh writer the backdrop's rectangle, colour and blur radius, the radius scaled from
 * 1080 lines to the real screen height.
 */
#include "platform/ui/blur_backdrop.h"

#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_writer.h"
#include "platform/ui/ui_system.h"

namespace engine::ui {

void BlurBackdrop::PopulateMesh(UiMeshWriter& out) const {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    // At 2160 lines the default radius of 24 becomes 48; without a UiSystem it stays 24.
    const auto* ui = GetWorld().GetService<UiSystem>();
    const float scale = ui != nullptr ? ui->ScreenSize().y / 1080.0f : 1.0f;
    out.Backdrop(rt->GetRect(), _color, _blurRadius * scale);
}

}  // namespace engine::ui
