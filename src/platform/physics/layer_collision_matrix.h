// Which of the 32 entity layers collide with which. Symmetric: a pair either
// meets (solid contact or trigger overlap) or passes through. By default
// every layer meets every layer. Owned by the PhysicsWorld; 128 bytes.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix final {
public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix() { _masks.fill(~0u); }

    bool Collides(int a, int b) const {
        return ((_masks[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u) != 0;
    }
    // Sets both directions, so the matrix stays symmetric.
    void SetCollides(int a, int b, bool collide);
    // Layers that layer meets, one bit each.
    std::uint32_t Mask(int layer) const { return _masks[static_cast<std::size_t>(layer)]; }

    bool operator==(const LayerCollisionMatrix&) const = default;

private:
    std::array<std::uint32_t, kLayerCount> _masks{};
};

}  // namespace engine
