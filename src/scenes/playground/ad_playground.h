// The playground's ad row: one box per ad placement, tapped to prepare what
// its screen would prepare (a daily reward, a star milestone of 3 cannons, a
// battle item for the time-based boost) and showing the local ad. Watching
// to the end credits the placement's reward and saves; a status line shows
// the balances, the last reward and the saves made. Brings its own game
// state and save manager when the scene has none.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <string>

namespace engine {
class World;
}

namespace playground {

class AdPlayground final : public engine::Component {
public:
    // The row of placement boxes in reference pixels (1920 x 1080, top-left
    // origin): box i spans kRowLeft + i * kBoxStep to that + kBoxWidth.
    static constexpr float kRowLeft = 150.0f;
    static constexpr float kBoxStep = 235.0f;
    static constexpr float kBoxWidth = 210.0f;
    static constexpr float kRowTop = 930.0f;
    static constexpr float kRowBottom = 1030.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Prepares what the placement's screen prepares, then asks for the ad.
    void ShowAd(const std::string& placement);
    std::string Status() const;
    const std::string& LastMessage() const { return _lastMessage; }

    // Raised whenever the status line changes.
    engine::Event<> OnStatusChanged;

private:
    engine::SubscriptionSet _subscriptions;
    engine::Subscription _drawing;
    std::string _lastMessage = "Tap a placement to watch an ad";
};

// The ad row and the managers it needs, added to the scene being built.
void BuildAdPlayground(engine::World& world);

}  // namespace playground
