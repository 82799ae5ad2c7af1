// One layer's shapes sorted along x, for rays cast straight along +x or -x
// (every unit's look-ahead). A tree walks every shape whose box the ray
// crosses, and where a lane jams, hundreds of shapes stand within a hair of
// one another, so each ray paid for the whole pile. Sorted by their near
// edges, a ray looks at the shapes from its start outwards and stops at the
// first edge beyond the nearest hit.
//
// The answer is the layer tree's own, to the bit: the nearest hit by the same
// shape test, and among equally near hits the one the tree's walk reaches
// first (battles replay only if that choice never changes). The tree's walk
// visits its leaves in one fixed order, whatever the ray (a ray only skips
// whole branches), so each shape is ranked by its place in that order when
// the index is built, and ties go to the lower rank.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine {

class AxisRayIndex {
public:
    struct Hit {
        b2Fixture* fixture = nullptr;
        float fraction = 1.0f;
        b2Vec2 normal{0.0f, 0.0f};
        std::int32_t rank = 0;
    };

    // True for a ray the index answers: one along x, of some length.
    static bool Serves(const b2RayCastInput& input) {
        return input.p1.y == input.p2.y && input.p1.x != input.p2.x;
    }

    // Takes the tree's shapes, their bounds and their order in its walk. The
    // tree must be up to date with the bodies.
    void Rebuild(const b2DynamicTree& tree);

    // As the tree's ray with the layer's filter: sensors only with
    // hitTriggers; a start inside a shape is a hit at fraction 0 with the
    // normal `reverse` when startInside. Only a hit nearer than
    // input.maxFraction, or as near with a lower rank than `hit`, replaces
    // `hit`; returns whether one did.
    bool Cast(const b2RayCastInput& input, bool hitTriggers, bool startInside, b2Vec2 reverse,
              Hit& hit) const;

private:
    struct Entry {
        float minX, maxX, minY, maxY;
        b2Fixture* fixture;
        std::int32_t rank;
    };

    // Tests one shape as the tree's ray callback would; a hit that beats
    // `hit` replaces it.
    static bool Try(const Entry& e, const b2RayCastInput& input, bool hitTriggers, bool startInside,
                    b2Vec2 reverse, Hit& hit);

    std::vector<Entry> _byMin;  // by near edge for rays along +x: ascending minX
    std::vector<Entry> _byMax;  // by near edge for rays along -x: descending maxX
    float _widest = 0.0f;
};

}  // namespace engine
