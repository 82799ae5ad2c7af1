/*
 * Turns the physics enter and exit callbacks into this component's events, passing on the other
 * collider's entity when its layer is in the target mask; the mask is read at each callback, so a
 * change affects later crossings.
 */
#include "battle/trigger_overlap_layer.h"

#include "battle/battle_fields.h"
#include "platform/physics/collider_2d.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"

void TriggerOverlapLayer::ReadFields(engine::FieldReader& fields) {
    ReadLayerMask(fields, "targetLayerMask", _targetLayerMask);
}

void TriggerOverlapLayer::OnTriggerEnter2D(engine::Collider2D& other) {
    if (LayerInMask(_targetLayerMask, other.GetEntity().Layer())) {
        OnTriggerEntered.Raise(other.GetEntity());
    }
}

void TriggerOverlapLayer::OnTriggerExit2D(engine::Collider2D& other) {
    if (LayerInMask(_targetLayerMask, other.GetEntity().Layer())) {
        OnTriggerExited.Raise(other.GetEntity());
    }
}
