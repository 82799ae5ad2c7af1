/*
 * Shows toasts about failed saves and loaded backups on one canvas that outlives scene changes.
 * SaveNoticeUI subscribes to the SaveManager in Start, and its events end in Show, which looks up
 * the text and passes it to the toast.
 */
#include "scenes/startup/save_notices.h"

#include "persistence/save_manager.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "presentation/toast_ui.h"
#include "scenes/ui_kit.h"

#include <string>

namespace game {

namespace {

namespace kit = ui_kit;

class SaveNoticeUI final : public engine::Component {
public:
    engine::Ref<ToastUI> toast;

    void Start() override {
        // Without a SaveManager at this moment the notices stay silent, as nothing subscribes
        // later.
        SaveManager* saves = SaveManager::Instance;
        if (saves == nullptr) {
            return;
        }
        _failed = saves->OnSaveFailed.Subscribe([this] {
            // Once a run: every later save retries on its own, and a toast
            // at each would only nag.
            if (!_failureShown) {
                _failureShown = true;
                Show("toastSaveFailed");
            }
        });
        _backup = saves->OnBackupLoaded.Subscribe([this] { Show("toastBackupLoaded"); });
        // The backup may have been loaded before this component subscribed, and that event is then
        // past; the stored name stands in for it.
        if (!saves->LoadedBackup().empty()) {
            Show("toastBackupLoaded");
        }
    }

private:
    void Show(const std::string& entry) {
        ToastUI* banner = toast.Get();
        const auto* localization = GetWorld().GetService<engine::Localization>();
        if (banner != nullptr) {
            // Without the localization service the entry's key is shown, so the notice still
            // appears.
            banner->Show(localization != nullptr ? localization->GetString("GeneralPopups", entry)
                                                 : entry);
        }
    }

    engine::Subscription _failed;
    engine::Subscription _backup;
    bool _failureShown = false;
};

constexpr int kSaveNoticeOrder = 900;

}  // namespace

void BuildSaveNotices(engine::World& world) {
    // The canvas survives scene changes, so building the start-up scene again would otherwise add
    // a second set of toasts.
    if (world.FindFirst<SaveNoticeUI>(true) != nullptr) {
        return;
    }
    engine::Entity* canvas = kit::Canvas(world, "SaveNotice", kSaveNoticeOrder);
    world.DontDestroyOnLoad(canvas);
    engine::Entity* toast = kit::Toast(canvas, "Toast", {0.5f, 1.0f}, {0.0f, -140.0f});
    // Long enough to read a sentence about the player's progress.
    toast->GetComponent<ToastUI>()->_fadeStartDelay = 3.5f;
    canvas->AddComponent<SaveNoticeUI>()->toast = toast->GetComponent<ToastUI>();
}

}  // namespace game
