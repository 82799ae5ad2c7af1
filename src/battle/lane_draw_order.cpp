/*
 * Matches the entity's height to the level's spawn points once, in Start, and shifts its sprites'
 * sorting orders by the lane found. The entity must already stand in its lane by then.
 */
#include "battle/lane_draw_order.h"

#include "battle/level_manager.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"

#include <cmath>

int LaneDrawOrder::NearestLane(const std::vector<float>& laneHeights, float y) {
    int best = -1;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < laneHeights.size(); ++i) {
        const float distance = std::fabs(laneHeights[i] - y);
        // The strict comparison keeps the lower index on a tie: heights 1 and -1 with y = 0 give
        // lane 0.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void LaneDrawOrder::Start() {
    const LevelManager* level = LevelManager::Instance;
    if (level == nullptr) {
        return;
    }
    std::vector<float> heights;
    for (const engine::Vec2& p : level->SpawnPositions()) {
        heights.push_back(p.y);
    }
    _lane = NearestLane(heights, GetTransform().Position().y);
    if (_lane <= 0) {
        return;
    }
    std::vector<engine::SpriteRenderer*> renderers;
    GetEntity().GetComponentsInChildren(renderers, true);
    for (engine::SpriteRenderer* r : renderers) {
        // Added to the existing order: 5 on lane 2 becomes 205.
        r->SetSortingOrder(r->SortingOrder() + _lane * kLaneStep);
    }
}
