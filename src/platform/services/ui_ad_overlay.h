// The ad on screen, built with the UI toolkit: its own screen canvas above
// every other, a dark full-screen panel that takes every tap, an
// "Advertisement" title, a placeholder ad for a made-up potion, the seconds
// left with a shrinking bar, and a close button ("AdOverlay/Close") that can
// be pressed at any time. Once the countdown has run out the close button
// turns green and says the reward is earned. The back key closes the ad too.
// The network owns it (Attach); the UI is built when an ad opens and
// destroyed when it closes, so it costs nothing between ads.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/object.h"
#include "platform/services/ad_network.h"

namespace engine {

class Entity;
class World;

namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui

class UiAdOverlay final : public AdOverlayView {
public:
    static constexpr const char* kRootName = "AdOverlay";
    static constexpr const char* kClosePath = "AdOverlay/Close";
    // Above every screen and popup of the game.
    static constexpr int kSortingOrder = 30'000;

    // Makes the overlay for network and hands it over; the back key is read
    // in the Input phase. Install the UiSystem first.
    static UiAdOverlay& Attach(World& world, AdNetwork& network);
    UiAdOverlay(World& world, AdNetwork& network) : _world(&world), _network(&network) {}
    ~UiAdOverlay() override = default;

    void Show(std::string_view placement, float seconds) override;
    void SetSecondsLeft(float seconds) override;
    void Hide() override;

    // The overlay's canvas entity while an ad shows, else nullptr.
    Entity* Root() const { return _root.Get(); }
    bool ShowsEarned() const { return _shownEarned; }

private:
    void Build();
    void ShowEarned();
    void ReadBackKey();

    World* _world;
    AdNetwork* _network;
    Ref<Entity> _root;
    Ref<ui::Text> _countdownText;
    Ref<ui::Text> _hintText;
    Ref<ui::RectTransform> _barFill;
    Ref<ui::Image> _closeRing;
    Ref<ui::Image> _closeFace;
    Ref<ui::Text> _closeLabel;
    Ref<ui::RectTransform> _closeRect;
    Subscription _closeClicked;
    float _seconds = 0.0f;
    int _shownWholeSeconds = -1;
    bool _shownEarned = false;
};

}  // namespace engine
