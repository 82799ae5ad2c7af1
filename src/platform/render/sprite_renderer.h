// Draws one sprite at its entity's full world transform: position, z turn,
// scale, and a 180° turn about y mirrors it (units facing left). Tinted by a
// colour with alpha; hidden while the component is disabled. Drawn in order
// of sorting layer, then sorting order, then creation. Cheap to keep: the
// render system only looks at enabled renderers on active entities.
#pragma once

#include "platform/math/vec.h"
#include "platform/render/sprite.h"
#include "platform/runtime/component.h"

#include <cstdint>

namespace engine {

class SpriteRenderer final : public Component {
public:
    // --- designer fields: "sprite" (a sprite name), "color",
    // "sortingLayer", "sortingOrder", "flipX", "flipY" --------------------
    void ReadFields(FieldReader& fields) override;

    void OnEnable() override;
    void OnDisable() override;

    // Named Get/Set because Sprite and Color are also type names.
    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    int SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Mirrors the sprite about its pivot, in its own space.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // The sprite's corners in world space (x, y), in the order top-left,
    // top-right, bottom-right, bottom-left of the art; false without a sprite.
    bool WorldCorners(Vec2 (&corners)[4]) const;
    // Axis-aligned box around the corners; empty at the position without a sprite.
    Rect WorldBounds() const;

    // Ties between equal layer and order keep this order (first enabled first).
    std::uint64_t DrawSequence() const { return _sequence; }

private:
    friend class RenderSystem;

    const Sprite* _sprite = nullptr;
    Color _color = Color::White();
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    bool _flipX = false;
    bool _flipY = false;

    std::uint64_t _sequence = 0;
    std::int32_t _registryIndex = -1;
    // Where the entity stood before the tick being drawn towards, and which
    // capture of the render system that was.
    Vec2 _tickPosition;
    std::uint64_t _tickCapture = 0;
};

}  // namespace engine
