// Reports entities with a given tag entering and leaving this entity's
// trigger area.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <string>

class TriggerOverlap final : public engine::Component {
public:
    engine::Event<engine::Entity&> OnTriggerEntered;
    engine::Event<> OnTriggerExited;

    void ReadFields(engine::FieldReader& fields) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    std::string _tag;
};
