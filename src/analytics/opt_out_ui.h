// The analytics row of the settings screen: a toggle whose check mark shows
// the player's consent, and a button that asks for the collected data to be
// deleted (which also turns analytics off).
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/object.h"

class OptOutUI final : public engine::Component {
public:
    // The toggle's check mark.
    engine::Ref<engine::Entity> _analyticsEnabledIcon;

    void OnEnable() override;
    // Field: "analyticsEnabledIcon" (path of the check mark's entity).
    void ReadFields(engine::FieldReader& fields) override;

    void ToggleAnalyticsClicked();
    void RequestDataDeletionClicked();

private:
    void ShowIcon(bool shown);
};
