/*
 * Writes both masks of a layer pair, so argument order does not matter.
 */
#include "platform/physics/layer_collision_matrix.h"

#include "platform/core/assert.h"

namespace engine {

void LayerCollisionMatrix::SetCollides(int a, int b, bool collide) {
    GAME_ASSERT(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount, "layers are 0..31");
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (collide) {
        _masks[ua] |= 1u << ub;
        _masks[ub] |= 1u << ua;
    } else {
        // For layers 3 and 5 this clears bit 5 of mask 3, then bit 3 of mask 5.
        _masks[ua] &= ~(1u << ub);
        _masks[ub] &= ~(1u << ua);
    }
}

}  // namespace engine
