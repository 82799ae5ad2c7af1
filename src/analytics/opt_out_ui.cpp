/*
 * Keeps the consent check mark in step with AnalyticsManager: the mark is set from the manager's
 * state on enable and again after each click. Without a manager the mark stays off and the toggle
 * does nothing.
 */
#include "analytics/opt_out_ui.h"

#include "analytics/analytics_manager.h"
#include "platform/runtime/field_reader.h"

void OptOutUI::OnEnable() {
    ShowIcon(AnalyticsManager::Instance != nullptr &&
             AnalyticsManager::Instance->IsAnalyticsEnabled());
}

void OptOutUI::ReadFields(engine::FieldReader& fields) {
    fields.Read("analyticsEnabledIcon", _analyticsEnabledIcon);
}

void OptOutUI::ToggleAnalyticsClicked() {
    AnalyticsManager* manager = AnalyticsManager::Instance;
    if (manager == nullptr) {
        return;
    }
    if (manager->IsAnalyticsEnabled()) {
        manager->OptOut();
        ShowIcon(false);
    } else {
        manager->OptIn();
        ShowIcon(true);
    }
}

void OptOutUI::RequestDataDeletionClicked() {
    ShowIcon(false);
    if (AnalyticsManager::Instance != nullptr) {
        AnalyticsManager::Instance->RequestDataDeletion();
    }
}

void OptOutUI::ShowIcon(bool shown) {
    // With no entity behind the reference this does nothing, so the manager calls work without an
    // icon.
    if (engine::Entity* icon = _analyticsEnabledIcon.Get()) {
        icon->SetActive(shown);
    }
}
