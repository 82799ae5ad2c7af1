/*
 * Works in world units taken from the camera: view height and the level's lane count give the lane
 * centres, a stretched, tinted road sprite is placed on each, and the same list goes to
 * LevelManager as spawn positions. Start needs LevelManager::Instance, its selected level and a
 * main camera to exist already; without them no lanes are handed over.
 */
#include "scenes/battle/battle_lane_setup.h"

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

void BattleLaneSetup::Start() {
    LevelManager* level = LevelManager::Instance;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (level == nullptr || level->SelectedLevelData == nullptr || camera == nullptr) {
        engine::Log().error("Battle: no level or camera to lay the lanes out");
        return;
    }
    const float viewHeight = 2.0f * camera->OrthographicSize();
    const float viewWidth = viewHeight * camera->Aspect();
    const std::vector<float> lanes =
        LaneLayout::LaneCentres(level->SelectedLevelData->Lanes(), viewHeight);

    const engine::Sprite* road = nullptr;
    if (auto* sprites = GetWorld().GetService<engine::SpriteLibrary>()) {
        engine::SpriteOptions options;
        options.pixelHeight = kRoadArtHeight;
        // Makes the road exactly one lane tall in the world, since 96 pixels divided by (96 /
        // kLaneHeight) is kLaneHeight.
        options.pixelsPerUnit = kRoadArtHeight / LaneLayout::kLaneHeight;
        auto loaded = sprites->LoadSprite("battlefield/lane", "battlefield/lane.svg", options);
        if (loaded.Ok()) {
            road = loaded.Value();
        } else {
            engine::Log().error("Battle: {}", loaded.Error());
        }
    }
    if (road != nullptr) {
        const auto map = static_cast<std::size_t>(level->SelectedLevelData->Map());
        // The table holds RGBA and the shift drops the alpha byte, so 0xC9A26BFF becomes 0xC9A26B.
        // A map index past the table gets that same earth colour.
        const engine::Color tint =
            engine::Color::Hex(map < kRoadTint.size() ? kRoadTint[map] >> 8 : 0xC9A26B);
        // The road overshoots the view by two units on each side: a view 16 wide and art 4 wide
        // give (16 + 4) / 4 = 5.
        const float stretch = (viewWidth + 4.0f) / road->WorldSize().x;
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            engine::Entity* strip =
                GetWorld().CreateEntity("Lane" + std::to_string(i), &GetEntity());
            strip->GetTransform().SetPosition({0.0f, lanes[i], 0.5f});
            strip->GetTransform().SetLocalScale({stretch, 1.0f, 1.0f});
            auto* renderer = strip->AddComponent<engine::SpriteRenderer>();
            renderer->SetSprite(road);
            renderer->SetColor(tint);
            renderer->SetSortingOrder(-90);
        }
    }
    // Outside the road check on purpose: when the art fails to load, the level still gets its
    // lanes.
    level->SetSpawnPositions(lanes);
}
