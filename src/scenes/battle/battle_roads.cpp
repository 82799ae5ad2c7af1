#include "scenes/battle/battle_roads.h"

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
#include <array>
#include <string>

namespace {

// The road's colour on each battlefield, by LevelMap: earth on the
// mountains, cobbles in town and castles, sand in the arena, packed snow.
constexpr std::array<std::uint32_t, LevelData::kLevelMapCount> kRoadTint = {
    0xC9A26BFF,  // HumanMountains
    0xB5835AFF,  // OrcMountains
    0xA89478FF,  // DwarfMountains
    0xE8F0F8FF,  // DwarfMountainsSnow
    0xB8B0A4FF,  // HumanCity
    0xA5744AFF,  // OrcCamp
    0xE0C48CFF,  // Arena
    0xAFA9A0FF,  // HumanCastle
    0xB89A68FF,  // HumanForest
    0x9D968CFF,  // DwarfCastle
};

constexpr int kRoadArtHeight = 96;

}  // namespace

void BattleRoads::Awake() {
    if (auto* level = GetComponent<LevelManager>()) {
        _spawnPositionsSet = level->OnSpawnPositionsSet.Subscribe(
            [this](const std::vector<engine::Vec2>& points) { DrawRoads(points); });
    }
}

void BattleRoads::DrawRoads(const std::vector<engine::Vec2>& spawnPoints) {
    LevelManager* level = LevelManager::Instance;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (level == nullptr || level->SelectedLevelData == nullptr || camera == nullptr) {
        return;
    }
    const float viewWidth = 2.0f * camera->OrthographicSize() * camera->Aspect();
    auto* sprites = GetWorld().GetService<engine::SpriteLibrary>();
    if (sprites == nullptr) {
        return;
    }
    engine::SpriteOptions options;
    options.pixelHeight = kRoadArtHeight;
    options.pixelsPerUnit = kRoadArtHeight / LaneLayout::kLaneHeight;
    auto loaded = sprites->LoadSprite("battlefield/lane", "battlefield/lane.svg", options);
    if (!loaded.Ok()) {
        engine::Log().error("Battle: {}", loaded.Error());
        return;
    }
    const engine::Sprite* road = loaded.Value();
    const auto map = static_cast<std::size_t>(level->SelectedLevelData->Map());
    const engine::Color tint =
        engine::Color::Hex(map < kRoadTint.size() ? kRoadTint[map] >> 8 : 0xC9A26B);
    const float stretch = (viewWidth + 4.0f) / road->WorldSize().x;
    for (std::size_t i = 0; i < spawnPoints.size(); ++i) {
        engine::Entity* strip = GetWorld().CreateEntity("Road" + std::to_string(i), &GetEntity());
        strip->GetTransform().SetPosition({0.0f, spawnPoints[i].y, 0.5f});
        strip->GetTransform().SetLocalScale({stretch, 1.0f, 1.0f});
        auto* renderer = strip->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(road);
        renderer->SetColor(tint);
        renderer->SetSortingOrder(-90);
    }
}
