#include "scenes/battle/battlefield_map.h"

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <algorithm>

void BattlefieldMap::OnEnable() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    auto* sprites = GetWorld().GetService<engine::SpriteLibrary>();
    if (renderer == nullptr || sprites == nullptr || renderer->GetSprite() != nullptr) {
        return;
    }
    int height = kArtHeight;
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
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
