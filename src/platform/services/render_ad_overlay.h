// A plain drawing of the ad on screen, for builds without the UI toolkit: a
// dark full-screen panel, a bar that shrinks as the countdown runs and a
// close box in the top-right corner that turns green once the reward is
// earned. A tap on the close box or the back key closes the ad. Drawn as a
// render overlay above everything; costs nothing while no ad shows.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/services/ad_network.h"

namespace engine {

class RenderBackend;

class RenderAdOverlay final : public AdOverlayView {
public:
    // The close box in reference pixels (1920 x 1080, top-left origin).
    static constexpr Vec2 kCloseMin{1760.0f, 40.0f};
    static constexpr Vec2 kCloseMax{1880.0f, 160.0f};

    // Makes a drawing for network and hands it over; input is read in the
    // Input phase after the input service's own hook.
    static void Attach(World& world, AdNetwork& network);
    RenderAdOverlay(World& world, AdNetwork& network) : _world(&world), _network(&network) {}

    void Show(std::string_view placement, float seconds) override;
    void SetSecondsLeft(float seconds) override { _secondsLeft = seconds; }
    void Hide() override;

private:
    void ReadInput();
    void Draw(RenderBackend& backend) const;

    World* _world;
    AdNetwork* _network;
    Subscription _drawing;
    float _seconds = 0.0f;
    float _secondsLeft = 0.0f;
    bool _shown = false;
};

}  // namespace engine
