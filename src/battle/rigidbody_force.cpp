/*
 * Reads the push settings and applies them to a body on request, after a random draw when the
 * probability is below 1.
 */
#include "battle/rigidbody_force.h"

#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void RigidbodyForce::ReadFields(engine::FieldReader& fields) {
    fields.Read("DirectionX", DirectionX);
    fields.Read("Force", Force);
    if (fields.Has("ForceMode")) {
        std::string mode;
        fields.Read("ForceMode", mode);
        // An unknown name is reported and leaves the mode as it was.
        if (mode == "Force") {
            ForceMode = engine::ForceMode2D::Force;
        } else if (mode == "Impulse") {
            ForceMode = engine::ForceMode2D::Impulse;
        } else {
            fields.Error("ForceMode", "expected \"Force\" or \"Impulse\"");
        }
    }
    fields.Read("ForceProbability", ForceProbability);
}

void RigidbodyForce::AddForceToBody(engine::Rigidbody2D& body) {
    // At probability 0.25 a draw of 0.6 gives no push, while 0.2 does.
    if (ForceProbability < 1.0f && GetWorld().Rand().Value() > ForceProbability) {
        return;
    }
    body.AddForce({Force * DirectionX, 0.0f}, ForceMode);
}
