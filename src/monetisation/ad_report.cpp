/*
 * Supplies the "ads" section through a callback that captures nothing and looks the ad manager up
 * on each run, so the values are those of the moment it is called.
 */
#include "monetisation/ad_report.h"

#include "monetisation/ad_manager.h"
#include "platform/app/run_report.h"

void RegisterAdReport(engine::RunReport& report) {
    report.Set("ads", [] {
        using Json = engine::RunReport::Json;
        Json ads = Json::object();
        const AdManager* manager = AdManager::Instance;
        // An empty placement is written as null, not as "", so it reads the same as having no
        // manager.
        ads["lastPlacement"] = manager != nullptr && !manager->CurrentPlacement().empty()
                                   ? Json(manager->CurrentPlacement())
                                   : Json(nullptr);
        if (manager != nullptr && manager->LastGrantedReward()) {
            const AdManager::GrantedReward& r = *manager->LastGrantedReward();
            ads["lastReward"] = {
                {"type", static_cast<int>(r.Type)}, {"index", r.Index}, {"amount", r.Amount}};
        } else {
            ads["lastReward"] = nullptr;
        }
        return ads;
    });
}
