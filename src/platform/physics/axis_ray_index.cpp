#include "platform/physics/axis_ray_index.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace engine {
namespace {

// World units: how far a shape's computed hit may fall short of its bounds
// through rounding. Far above a float's error at battlefield sizes, far
// below a unit's width; being generous only costs a look at one more shape.
constexpr float kSlack = 1.0e-3f;

// Orders shapes by everything a ray test reads of them: the body's pose,
// the outline and whether it is a sensor. 0 when a ray cannot tell them apart.
int CompareOutline(const b2Fixture* a, const b2Fixture* b) {
    if (a->IsSensor() != b->IsSensor()) {
        return a->IsSensor() ? 1 : -1;
    }
    if (const int pose = std::memcmp(&a->GetBody()->GetTransform(), &b->GetBody()->GetTransform(),
                                     sizeof(b2Transform));
        pose != 0) {
        return pose;
    }
    const auto* pa = static_cast<const b2PolygonShape*>(a->GetShape());
    const auto* pb = static_cast<const b2PolygonShape*>(b->GetShape());
    if (pa->m_count != pb->m_count) {
        return pa->m_count < pb->m_count ? -1 : 1;
    }
    const std::size_t bytes = sizeof(b2Vec2) * static_cast<std::size_t>(pa->m_count);
    if (const int corners = std::memcmp(pa->m_vertices, pb->m_vertices, bytes); corners != 0) {
        return corners;
    }
    return std::memcmp(pa->m_normals, pb->m_normals, bytes);
}

}  // namespace

void AxisRayIndex::Rebuild(const b2DynamicTree& tree) {
    _byMin.clear();
    _widest = 0.0f;
    struct Walk {
        const b2DynamicTree* tree;
        std::vector<Entry>* out;
        float* widest;
        bool QueryCallback(std::int32_t proxyId) {
            auto* f = static_cast<b2Fixture*>(tree->GetUserData(proxyId));
            const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
            const b2Transform& xf = f->GetBody()->GetTransform();
            Entry e{FLT_MAX,  -FLT_MAX, FLT_MAX,
                    -FLT_MAX, f,        static_cast<std::int32_t>(out->size())};
            for (int i = 0; i < shape->m_count; ++i) {
                const b2Vec2 v = b2Mul(xf, shape->m_vertices[i]);
                e.minX = std::min(e.minX, v.x);
                e.maxX = std::max(e.maxX, v.x);
                e.minY = std::min(e.minY, v.y);
                e.maxY = std::max(e.maxY, v.y);
            }
            *widest = std::max(*widest, e.maxX - e.minX);
            out->push_back(e);
            return true;
        }
    } walk{&tree, &_byMin, &_widest};
    // The same walk as the tree's ray, over every leaf: the leaves come in
    // the order any ray would meet them.
    b2AABB everything;
    everything.lowerBound = {-FLT_MAX, -FLT_MAX};
    everything.upperBound = {FLT_MAX, FLT_MAX};
    tree.Query(&walk, everything);
    // Shapes of one outline standing on the very same spot (units of one kind
    // queued in lockstep) answer every ray alike, to the bit: the first of
    // them in the walk always wins the tie, so the others are left out.
    std::sort(_byMin.begin(), _byMin.end(), [](const Entry& a, const Entry& b) {
        if (a.minX != b.minX) {
            return a.minX < b.minX;
        }
        if (const int order = CompareOutline(a.fixture, b.fixture); order != 0) {
            return order < 0;
        }
        return a.rank < b.rank;
    });
    _byMin.erase(std::unique(_byMin.begin(), _byMin.end(),
                             [](const Entry& a, const Entry& b) {
                                 return a.minX == b.minX &&
                                        CompareOutline(a.fixture, b.fixture) == 0;
                             }),
                 _byMin.end());
    _byMax = _byMin;
    std::sort(_byMax.begin(), _byMax.end(), [](const Entry& a, const Entry& b) {
        return a.maxX > b.maxX || (a.maxX == b.maxX && a.rank < b.rank);
    });
}

bool AxisRayIndex::Try(const Entry& e, const b2RayCastInput& input, bool hitTriggers,
                       bool startInside, b2Vec2 reverse, Hit& hit) {
    const float y = input.p1.y;
    if (e.minY > y + kSlack || e.maxY < y - kSlack || (e.fixture->IsSensor() && !hitTriggers)) {
        return false;
    }
    float fraction;
    b2Vec2 normal;
    b2RayCastOutput out;
    if (e.fixture->RayCast(&out, input, 0)) {
        fraction = out.fraction;
        normal = out.normal;
    } else if (startInside && e.fixture->TestPoint(input.p1)) {
        fraction = 0.0f;
        normal = reverse;
    } else {
        return false;
    }
    if (hit.fixture != nullptr &&
        (fraction > hit.fraction || (fraction == hit.fraction && e.rank >= hit.rank))) {
        return false;
    }
    hit = {e.fixture, fraction, normal, e.rank};
    return true;
}

bool AxisRayIndex::Cast(const b2RayCastInput& input, bool hitTriggers, bool startInside,
                        b2Vec2 reverse, Hit& hit) const {
    const float x = input.p1.x;
    const float length = std::abs(input.p2.x - x);
    // What this layer offers; a hit from an earlier layer is only beaten by
    // a nearer one, never by one as near.
    Hit best;
    const float limit = hit.fixture != nullptr ? hit.fraction : input.maxFraction;
    // How far ahead a shape's near edge may start and still beat the best.
    auto reach = [&] {
        return (best.fixture != nullptr ? best.fraction : limit) * length + kSlack;
    };
    if (input.p2.x > x) {
        // Shapes whose near edge lies behind the start by less than the widest
        // shape may still hold it.
        auto it = std::lower_bound(_byMin.begin(), _byMin.end(), x - _widest - kSlack,
                                   [](const Entry& e, float v) { return e.minX < v; });
        for (; it != _byMin.end() && it->minX - x <= reach(); ++it) {
            if (it->maxX >= x - kSlack) {
                Try(*it, input, hitTriggers, startInside, reverse, best);
            }
        }
    } else {
        auto it = std::lower_bound(_byMax.begin(), _byMax.end(), x + _widest + kSlack,
                                   [](const Entry& e, float v) { return e.maxX > v; });
        for (; it != _byMax.end() && x - it->maxX <= reach(); ++it) {
            if (it->minX <= x + kSlack) {
                Try(*it, input, hitTriggers, startInside, reverse, best);
            }
        }
    }
    if (best.fixture == nullptr || (hit.fixture != nullptr && best.fraction >= hit.fraction)) {
        return false;
    }
    hit = best;
    return true;
}

}  // namespace engine
