/*
 * Projects the outer edges of the top and bottom lanes through the camera and compares the top one
 * with the band's height in pixels. If the lanes reach into the band, each wired piece that fits
 * is re-anchored to the bottom edge and centred in the strip there.
 */
#include "battle_ui/hud_band_fit.h"

#include "battle/lane_layout.h"
#include "battle/level_manager.h"
#include "core/level_data.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <vector>

void HudBandFit::Start() {
    LevelManager* level = LevelManager::Instance;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    auto* ui = GetWorld().GetService<engine::ui::UiSystem>();
    if (level == nullptr || level->SelectedLevelData == nullptr || camera == nullptr ||
        ui == nullptr) {
        return;
    }
    const float viewHeight = 2.0f * camera->OrthographicSize();
    const std::vector<float> centres =
        LaneLayout::LaneCentres(level->SelectedLevelData->Lanes(), viewHeight);
    if (centres.empty()) {
        return;
    }
    const float half = LaneLayout::kLaneHeight * 0.5f;
    const float origin = camera->GetEntity().GetTransform().Position().y;
    // Screen pixels, y down.
    const float laneTop =
        camera->WorldToScreenPoint({0.0f, origin + centres.front() + half, 0.0f}).y;
    const float laneBottom =
        camera->WorldToScreenPoint({0.0f, origin + centres.back() - half, 0.0f}).y;
    const float scale = ui->ScreenScale();
    // Screen y grows downward, so a smaller laneTop is higher up. With the default band of 256 and
    // a scale of 2, a lane edge at 512 or more changes nothing, while one at 500 moves the pieces.
    if (laneTop >= _bandHeight * scale) {
        return;
    }
    // The strip under the lanes, in canvas units from the bottom edge.
    const float strip = (ui->ScreenSize().y - laneBottom) / scale;
    for (engine::ui::RectTransform* rt : {_hint.Get(), _drawer.Get()}) {
        // A piece taller than the strip would still cover a lane, so it stays where it is.
        if (rt == nullptr || rt->Size().y > strip) {
            continue;
        }
        const engine::Vec2 anchor{rt->AnchorMin().x, 0.0f};
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, strip * 0.5f});
        _moved = true;
    }
}
