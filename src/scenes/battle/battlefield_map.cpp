#include "scenes/battle/battlefield_map.h"

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <algorithm>

float BattlefieldMap::CoverScale(float artWidth, float artHeight, float viewWidth,
                                 float viewHeight) {
    if (artWidth <= 0.0f || artHeight <= 0.0f) {
        return 1.0f;
    }
    return std::max({1.0f, viewWidth / artWidth, viewHeight / artHeight});
}

void BattlefieldMap::OnEnable() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    auto* sprites = GetWorld().GetService<engine::SpriteLibrary>();
    if (renderer == nullptr || sprites == nullptr) {
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (renderer->GetSprite() == nullptr) {
        int height = 1080;
        if (camera != nullptr) {
            height = std::clamp(camera->ScreenSize().height, 180, kArtHeight);
        }
        engine::SpriteOptions options;
        options.pixelHeight = height;
        options.pixelsPerUnit = static_cast<float>(height) / kViewHeight;
        const std::string name = "battlefield/" + Art + "@" + std::to_string(height);
        auto loaded = sprites->LoadSprite(name, "battlefield/" + Art + ".svg", options);
        if (!loaded.Ok()) {
            engine::Log().error("Battlefield: {}", loaded.Error());
            return;
        }
        renderer->SetSprite(loaded.Value());
    }
    if (camera != nullptr) {
        const engine::Vec2 art = renderer->GetSprite()->WorldSize();
        const float viewHeight = 2.0f * camera->OrthographicSize();
        const float scale = CoverScale(art.x, art.y, viewHeight * camera->Aspect(), viewHeight);
        GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}
