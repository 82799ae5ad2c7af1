/*
 * Builds the hidden popup for stored progress that does not read, and routes its two buttons back
 * to the StartupManager. The popup gets a canvas at order 200, above the sign-in window at 100.
 * BuildLoadFailedPopup returns the full-screen child, not the canvas, so one SetActive on it
 * switches the dimming, the window and the buttons together.
 */
#include "scenes/startup/load_failed_popup.h"

#include "core/startup_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ui_kit.h"

namespace game {

namespace kit = ui_kit;
namespace palette = ui_kit::palette;

namespace {

// Says in the log when the popup opens, so a run's log shows the wait for
// the player's choice.
class LoadFailedPopup final : public engine::Component {
public:
    void OnEnable() override {
        engine::Log().info(
            "Startup: the stored progress did not read; waiting for retry or "
            "start fresh");
    }
};

constexpr engine::Vec2 kSize{1120.0f, 600.0f};
constexpr float kCentreY = 0.0f;

}  // namespace

engine::Entity* BuildLoadFailedPopup(engine::World& world, StartupManager& startup) {
    engine::Entity* canvas = kit::Canvas(world, "Popup", 200);
    engine::ui::RectTransform* root = kit::Fill(canvas, "LoadFailed");
    engine::Entity* popup = &root->GetEntity();
    auto* dim = kit::Fill(popup, "Backdrop")->GetEntity().AddComponent<engine::ui::Image>();
    dim->SetColor(engine::Color{0.06f, 0.04f, 0.02f, 0.78f});

    kit::PopupFrame frame = kit::Popup(popup, "Window", {0.0f, kCentreY}, kSize, palette::kOrange,
                                       "GeneralPopups", "loadFailedTitle");
    // The frame's own root stays active, so the state of popup alone decides whether the window
    // shows.
    frame.root->SetActive(true);
    kit::Icon(frame.root, "Icon", "chest", {0.5f, 0.5f}, {0.0f, 150.0f}, {120.0f, 120.0f});
    engine::ui::Text* message = kit::LocalizedLabel(
        frame.root, "Message", "GeneralPopups", "loadFailedMessage", 40.0f, palette::kInk, false);
    engine::ui::RectTransform* text = message->GetRectTransform();
    text->SetAnchorMin({0.5f, 0.5f});
    text->SetAnchorMax({0.5f, 0.5f});
    text->SetSizeDelta({kSize.x - 160.0f, 200.0f});
    text->SetAnchoredPosition({0.0f, -10.0f});
    message->SetLineSpacing(1.1f);

    // The click handlers keep this bare pointer, so the manager must live at least as long as the
    // buttons.
    StartupManager* manager = &startup;
    // The button centres lie 95 above the window's lower edge: 0 - 600 * 0.5 + 95 = -205. The
    // buttons hang from popup and not from the frame, so the window's centre has to be part of the
    // sum.
    const float buttonY = kCentreY - kSize.y * 0.5f + 95.0f;
    kit::LabelButton(popup, "Retry", {0.5f, 0.5f}, {-230.0f, buttonY}, {400.0f, 110.0f},
                     palette::kGreen, "GeneralPopups", "loadFailedRetry",
                     [manager] { manager->RetryLoadClicked(); });
    kit::LabelButton(popup, "StartFresh", {0.5f, 0.5f}, {230.0f, buttonY}, {400.0f, 110.0f},
                     palette::kRed, "GeneralPopups", "loadFailedStartFresh",
                     [manager] { manager->StartFreshClicked(); });

    popup->AddComponent<LoadFailedPopup>();
    popup->SetActive(false);
    return popup;
}

}  // namespace game
