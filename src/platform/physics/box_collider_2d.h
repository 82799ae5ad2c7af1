// A rectangular collider: size in local units (scaled by the entity), centred
// on the entity's origin plus the offset. Designer fields: "size", "offset",
// "isTrigger" (and "enabled").
#pragma once

#include "platform/physics/collider_2d.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    // Sizes below 0.01 are simulated as 0.01 so a box always has area.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);

    ColliderBox LocalBox() const override { return {Offset(), _size}; }
    void ReadFields(FieldReader& fields) override;

private:
    Vec2 _size{1.0f, 1.0f};
};

}  // namespace engine
