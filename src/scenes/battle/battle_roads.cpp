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
#include <utility>

namespace {

// The road's colour on each battlefield, by LevelMap, each chosen to stand
// out from that map's ground: light earth on the green mountains, sand on
// the red rock, tan stone on moss, trodden mud through the snow, sandstone
// across the slate square, ochre in the camp's mud, pale raked sand on the
// arena floor, light cobbles over the castle lawn, earth through the wood's
// moss and bronze tiles on the hold's dark floor.
constexpr std::array<std::uint32_t, LevelData::kLevelMapCount> kRoadTint = {
    0xD6B27AFF,  // HumanMountains
    0xCDA46CFF,  // OrcMountains
    0xDCC8A2FF,  // DwarfMountains
    0x8A7662FF,  // DwarfMountainsSnow
    0xDCC69EFF,  // HumanCity
    0xE0AE6AFF,  // OrcCamp
    0xF0E2C0FF,  // Arena
    0xCCC6BAFF,  // HumanCastle
    0xDEC292FF,  // HumanForest
    0xC49C60FF,  // DwarfCastle
};

// Art sizes in pixels at 64 a world unit: the road is one lane high, a goal
// marker stands a lane and a banner pole high.
constexpr float kArtPixelsPerUnit = 64.0f;
constexpr int kRoadArtHeight = 96;
constexpr int kGoalArtHeight = 160;
// The goal art's lane centre, as a part of its height from the bottom.
constexpr float kGoalPivotY = 0.3f;
// How far inside the screen edge a goal stands: a unit that walks off the
// screen passes it first.
constexpr float kGoalInset = 0.45f;

// Rasterises art at the screen's density, so roads and goals stay sharp.
const engine::Sprite* LoadArt(engine::SpriteLibrary& sprites, const std::string& art, int artHeight,
                              engine::Vec2 pivot, float screenPixelsPerUnit) {
    const float worldHeight = static_cast<float>(artHeight) / kArtPixelsPerUnit;
    const int height = std::max(8, static_cast<int>(worldHeight * screenPixelsPerUnit + 0.5f));
    engine::SpriteOptions options;
    options.pixelHeight = height;
    options.pixelsPerUnit = static_cast<float>(height) / worldHeight;
    options.pivot = pivot;
    auto loaded = sprites.LoadSprite("battlefield/" + art + "@" + std::to_string(height),
                                     "battlefield/" + art + ".svg", options);
    if (!loaded.Ok()) {
        engine::Log().error("Battle: {}", loaded.Error());
        return nullptr;
    }
    return loaded.Value();
}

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
    const float screenPixelsPerUnit =
        static_cast<float>(camera->ScreenSize().height) / (2.0f * camera->OrthographicSize());
    const engine::Sprite* road =
        LoadArt(*sprites, "lane", kRoadArtHeight, {0.5f, 0.5f}, screenPixelsPerUnit);
    const engine::Sprite* playerGoal =
        LoadArt(*sprites, "goal_player", kGoalArtHeight, {0.5f, kGoalPivotY}, screenPixelsPerUnit);
    const engine::Sprite* enemyGoal =
        LoadArt(*sprites, "goal_enemy", kGoalArtHeight, {0.5f, kGoalPivotY}, screenPixelsPerUnit);
    if (road == nullptr) {
        return;
    }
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
        // Each side's goal at its end of the road: the player's on the left.
        const float goalX = 0.5f * viewWidth - kGoalInset;
        const std::pair<const engine::Sprite*, float> goals[] = {{playerGoal, -goalX},
                                                                 {enemyGoal, goalX}};
        for (const auto& [sprite, x] : goals) {
            if (sprite == nullptr) {
                continue;
            }
            engine::Entity* goal = GetWorld().CreateEntity(
                (x < 0.0f ? "PlayerGoal" : "EnemyGoal") + std::to_string(i), &GetEntity());
            goal->GetTransform().SetPosition({x, spawnPoints[i].y, 0.4f});
            auto* goalRenderer = goal->AddComponent<engine::SpriteRenderer>();
            goalRenderer->SetSprite(sprite);
            goalRenderer->SetSortingOrder(-80);
        }
    }
}
