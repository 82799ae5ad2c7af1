/*
 * Forwards trigger contacts as events when the other collider's entity carries the configured tag.
 */
#include "battle/trigger_overlap.h"

#include "platform/physics/collider_2d.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"

void TriggerOverlap::ReadFields(engine::FieldReader& fields) {
    fields.Read("tag", _tag);
}

void TriggerOverlap::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.GetEntity().CompareTag(_tag)) {
        OnTriggerEntered.Raise(other.GetEntity());
    }
}

void TriggerOverlap::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.GetEntity().CompareTag(_tag)) {
        // Unlike entering, leaving does not say which entity it was, so listeners following
        // several must keep count.
        OnTriggerExited.Raise();
    }
}
