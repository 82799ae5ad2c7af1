/*
 * Builds the hidden sign-in-failed window and forwards its retry click to the StartupManager. Its
 * canvas order of 100 puts it over the title screen (50) and under the load-failed popup (200).
 * The builder gives the button and the manager to a component on the canvas root and returns that
 * root for the caller to show.
 */
#include "scenes/startup/sign_in_failed_window.h"

#include "core/startup_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/startup/ui_builder.h"

namespace game {

namespace {

// Wires the retry button to the start-up manager for the window's life, and
// says when the window opens, so a run's log shows the wait for the player.
class SignInFailedWindow final : public engine::Component {
public:
    engine::Ref<StartupManager> startup;
    engine::Ref<engine::ui::Button> retry;

    // The retry ref has to be set before this runs; an empty one leaves the button without an
    // action.
    void Awake() override {
        if (engine::ui::Button* button = retry.Get()) {
            _clicked = button->OnClick.Subscribe([this] {
                // The manager is looked up at click time, so a click without one does nothing.
                if (StartupManager* s = startup.Get()) {
                    s->RetryClicked();
                }
            });
        }
    }
    void OnEnable() override { engine::Log().info("Startup: sign-in failed; waiting for retry"); }

private:
    engine::Subscription _clicked;
};

}  // namespace

engine::Entity* BuildSignInFailedWindow(engine::World& world, StartupManager& startup) {
    engine::Entity* window = startup_ui::Canvas(world, "SignInFailedWindow", 100);
    startup_ui::Panel(startup_ui::Fill(window, "Backdrop"),
                      engine::Color{0.08f, 0.04f, 0.01f, 0.7f});
    engine::ui::RectTransform* panel =
        startup_ui::Rect(window, "Panel", {0.5f, 0.5f}, {}, {900, 460});
    startup_ui::Panel(panel, engine::Color::Hex(0xB8501E));
    engine::Entity* p = &panel->GetEntity();
    // In the panel's height of 460 the insets leave the title 460 - 300 - 40 = 120 and the message
    // 460 - 170 - 160 = 130.
    startup_ui::Label(p, "Title", "Sign-in failed", 56.0f, true)
        ->GetRectTransform()
        ->Stretch({40, 300}, {40, 40});
    startup_ui::Label(p, "Message", "Your progress is kept in the cloud. Sign in to continue.",
                      34.0f)
        ->GetRectTransform()
        ->Stretch({60, 170}, {60, 160});
    engine::ui::Button* retry =
        startup_ui::Button(p, "RetryButton", "Retry", {0, -140}, {320, 100});

    auto* wiring = window->AddComponent<SignInFailedWindow>();
    wiring->startup = &startup;
    wiring->retry = retry;
    window->SetActive(false);
    return window;
}

}  // namespace game
