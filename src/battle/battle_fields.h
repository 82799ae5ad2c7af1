// Small readers for designer fields the battle components share: layer
// masks written as lists of layer names (["Player", "Enemy"]) and the
// layer-mask membership test.
#pragma once

#include <cstdint>

namespace engine {
class FieldReader;
}  // namespace engine

// Reads a list of layer names into a mask; an unknown name is a field error.
void ReadLayerMask(engine::FieldReader& fields, const char* key, std::uint32_t& mask);

// Whether layer (0..31) is one of the mask's layers.
constexpr bool LayerInMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> static_cast<unsigned>(layer)) & 1u) != 0;
}
