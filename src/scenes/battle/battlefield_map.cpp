/*
 * Loads a background's sprite the first time the map is shown and works out its place each time.
 * OnEnable takes the view from the camera and the lane stack's top edge from LaneLayout, then
 * hands both with the art's size to Place, which only calculates. Fixed defaults stand in when
 * there is no camera or selected level.
 */
#include "scenes/battle/battlefield_map.h"

#include "battle/lane_layout.h"
#include "battle/level_manager.h"
#include "core/level_data.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <algorithm>

BattlefieldMap::Placement BattlefieldMap::Place(float artWidth, float artHeight, float lanesTop,
                                                float viewWidth, float viewHeight) {
    Placement p;
    if (artWidth <= 0.0f || artHeight <= 0.0f) {
        return p;
    }
    const float horizon = artHeight * kHorizonPixels / static_cast<float>(kArtPixelHeight);
    const float horizonY = lanesTop + kHorizonMargin;
    // Grown about the horizon until it is as wide as the view; then as tall
    // above and below the horizon as the view needs.
    const float halfView = 0.5f * viewHeight;
    // Take the horizon at 2.1 and art of 23.7 by 12.96 in a 17.78 by 10 view. The terms are 1,
    // 0.75, 7.1 / 8 = 0.89 and 2.9 / 4.96 = 0.58, so the scale stays 1 and the bottom edge lands
    // at 2.1 - 8 = -5.9, below the view's -5.
    p.scale =
        std::max({1.0f, viewWidth / artWidth, (horizonY + halfView) / std::max(horizon, 1e-3f),
                  (halfView - horizonY) / std::max(artHeight - horizon, 1e-3f)});
    p.y = horizonY - horizon * p.scale;
    return p;
}

void BattlefieldMap::OnEnable() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    auto* sprites = GetWorld().GetService<engine::SpriteLibrary>();
    if (renderer == nullptr || sprites == nullptr) {
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    const float viewHeight = camera != nullptr ? 2.0f * camera->OrthographicSize() : kViewHeight;
    if (renderer->GetSprite() == nullptr) {
        const int screenHeight = camera != nullptr ? camera->ScreenSize().height : 1080;
        // With a view of 10 units, a 1080 screen gives 1400 pixels; a 1440 screen gives 1867,
        // which is cut to 1866.
        const int height =
            std::clamp(static_cast<int>(static_cast<float>(screenHeight) / viewHeight *
                                            (kArtPixelHeight / kArtPixelsPerUnit) +
                                        0.5f),
                       240, kMaxRasterHeight);
        engine::SpriteOptions options;
        options.pixelHeight = height;
        // Derived from the clamped height, so the art keeps its world size at any raster.
        options.pixelsPerUnit = static_cast<float>(height) / (kArtPixelHeight / kArtPixelsPerUnit);
        options.pivot = {0.5f, 0.0f};
        // The height in the name keeps rasters of different densities apart.
        const std::string name = "battlefield/" + Art + "@" + std::to_string(height);
        auto loaded = sprites->LoadSprite(name, "battlefield/" + Art + ".svg", options);
        if (!loaded.Ok()) {
            engine::Log().error("Battlefield: {}", loaded.Error());
            return;
        }
        renderer->SetSprite(loaded.Value());
    }
    int lanes = Lanes;
    if (lanes <= 0) {
        const LevelManager* level = LevelManager::Instance;
        lanes = level != nullptr && level->SelectedLevelData != nullptr
                    ? level->SelectedLevelData->Lanes()
                    : 5;
    }
    const std::vector<float> centres = LaneLayout::LaneCentres(std::max(lanes, 1), viewHeight);
    const float lanesTop = centres.front() + 0.5f * LaneLayout::kLaneHeight;
    const float aspect = camera != nullptr ? camera->Aspect() : 16.0f / 9.0f;
    const engine::Vec2 art = renderer->GetSprite()->WorldSize();
    const Placement p = Place(art.x, art.y, lanesTop, viewHeight * aspect, viewHeight);
    const engine::Vec3 at = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({0.0f, p.y, at.z});
    GetTransform().SetLocalScale({p.scale, p.scale, 1.0f});
}
