// The playground's ad row: a screen canvas "AdButtons" with one button per
// ad placement ("AdButtons/levelWon", ...), each preparing what its screen
// would prepare (a daily reward, a star milestone of 3 cannons, a battle
// item for the time-based boost) and showing the local ad. Watching to the
// end credits the placement's reward and saves; a status line above the row
// shows the last reward, the balances and the saves made. Brings its own
// game state and save manager when the scene has none.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <string>

namespace engine {
class World;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace playground {

class AdPlayground final : public engine::Component {
public:
    static constexpr const char* kRootName = "AdButtons";

    // Set by BuildAdPlayground: the status line above the buttons.
    engine::Ref<engine::ui::Text> statusText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Prepares what the placement's screen prepares, then asks for the ad.
    void ShowAd(const std::string& placement);
    // A click on button shows the placement's ad, for as long as this lives.
    void ShowAdOnClick(engine::ui::Button& button, std::string placement);
    std::string Status() const;
    const std::string& LastMessage() const { return _lastMessage; }

    // Raised whenever the status line changes.
    engine::Event<> OnStatusChanged;

private:
    void ShowStatus();

    engine::SubscriptionSet _subscriptions;
    engine::SubscriptionSet _clicks;
    std::string _lastMessage = "Tap a placement to watch an ad";
};

// The ad row and the managers it needs, added to the scene being built.
// Needs the UI installed in world.
void BuildAdPlayground(engine::World& world);

}  // namespace playground
