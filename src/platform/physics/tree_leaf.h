// What moving a leaf of a b2DynamicTree does, known without the tree.
#pragma once

#include <box2d/box2d.h>

namespace engine {

// Whether moving a leaf whose box in its tree is `fat` to `box`, with no
// displacement, leaves the tree as it is: true exactly when
// b2DynamicTree::MoveProxy would return false (the box still inside, and the
// tree's box not grown too large for it). Most steps of a walking unit stay
// inside the margin, and asking here spares the call and the read of the tree.
inline bool TreeKeepsLeaf(const b2AABB& fat, const b2AABB& box) {
    if (!fat.Contains(box)) {
        return false;
    }
    // The box the tree would give the leaf, and how far past it the tree's
    // box may reach: the same operations, in the same order, as the tree's.
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB huge;
    huge.lowerBound = box.lowerBound - r - 4.0f * r;
    huge.upperBound = box.upperBound + r + 4.0f * r;
    return huge.Contains(fat);
}

}  // namespace engine
