#include "scenes/startup/sign_in_failed_window.h"

#include "core/startup_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

namespace game {

namespace {

// Says when the window opens, so a run's log shows the wait for the player.
class SignInFailedNotice final : public engine::Component {
public:
    void OnEnable() override { engine::Log().info("Startup: sign-in failed; waiting for retry"); }
};

}  // namespace

engine::Entity* BuildSignInFailedWindow(engine::World& world, StartupManager& /*startup*/) {
    engine::Entity* window = world.CreateEntity("SignInFailedWindow");
    window->AddComponent<SignInFailedNotice>();
    window->SetActive(false);
    return window;
}

}  // namespace game
