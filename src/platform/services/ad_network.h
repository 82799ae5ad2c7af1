// The local ad network: rewarded video ads without a real ad service. It
// takes a privacy configuration, initialises with a result, loads one ad
// after a short delay and shows it as a full-screen "advertisement" with a
// countdown and a close button. Earned is reported only once the countdown
// has run out; closing before that pays nothing. Every result is posted to
// the main-thread queue, so listeners hear it at the start of a later frame,
// as they would from a real service's thread. The countdown runs on real
// time: the game is usually frozen while an ad shows. A world service.
#pragma once

#include "platform/core/event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class DataFolder;
class ServicesFile;
class World;

struct AdPrivacyConfiguration {
    // The network's own consent dialog, shown before the first ad.
    bool showPrivacyDialog = true;
    // Web pages of the game's maker; links that are not plain http or https
    // are dropped with a warning.
    std::string userAgreementUrl;
    std::string privacyPolicyUrl;
};

// How the network behaves, for scripts and tests: the "ads" member of the
// services file given with --services (a player's run has the defaults).
struct AdNetworkSettings {
    enum class Fill : std::uint8_t {
        Always,      // every load succeeds
        Never,       // every load fails ("no fill")
        FailToOpen,  // loads succeed, every show fails to open
    };
    Fill fill = Fill::Always;
    bool failInitialisation = false;
    // The countdown is over as soon as the ad opens.
    bool completeAtOnce = false;
    float loadDelaySeconds = 0.5f;
    float adSeconds = 5.0f;
};

// Reads the "ads" member of the services file. A missing member gives the
// defaults; a value of the wrong kind is logged as a warning and its
// default kept.
AdNetworkSettings ReadAdNetworkSettings(const ServicesFile& services);

// What the viewer sees while an ad shows. The network drives it; its close
// button calls AdNetwork::CloseAd.
class AdOverlayView {
public:
    virtual ~AdOverlayView() = default;
    virtual void Show(std::string_view placement, float seconds) = 0;
    // Seconds until the reward is earned; 0 once it is.
    virtual void SetSecondsLeft(float seconds) = 0;
    virtual void Hide() = 0;
};

class AdNetwork final {
public:
    enum class AdState : std::uint8_t { Empty, Loading, Ready, Showing };

    // Creates the network, adds it to the world and hooks its clock into the
    // Input phase. The world owns it.
    static AdNetwork& Install(World& world, AdNetworkSettings settings = {});
    AdNetwork(World& world, AdNetworkSettings settings);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    const AdNetworkSettings& Settings() const { return _settings; }
    // Takes effect for the next load, show or initialisation.
    void SetSettings(AdNetworkSettings settings) { _settings = settings; }
    // Replaces the presentation (none: nothing is drawn, the ad still runs).
    void SetOverlay(std::unique_ptr<AdOverlayView> overlay);
    AdOverlayView* Overlay() const { return _overlay.get(); }

    void SetPrivacyConfiguration(AdPrivacyConfiguration configuration);
    const AdPrivacyConfiguration& PrivacyConfiguration() const { return _privacy; }
    // When on (the default), the network itself freezes time and pauses
    // audio while an ad shows and restores both on close. A game that does
    // this itself turns it off.
    void SetPauseGameWhileShowing(bool pause) { _pauseGame = pause; }
    bool PausesGameWhileShowing() const { return _pauseGame; }

    // Starts the network with the game's account key; OnInitialized follows.
    // An empty key fails. Calling it again reports the first result again.
    void Initialize(std::string appKey);
    bool IsInitialized() const { return _initialized; }

    // Loads one rewarded ad; OnAdLoaded or OnAdLoadFailed follows after the
    // load delay. While an ad is loading, ready or showing nothing happens.
    void LoadRewardedAd();
    bool IsRewardedAdReady() const { return _state == AdState::Ready; }
    // Shows the ready ad under placement: OnAdOpened, then OnRewardEarned
    // when the countdown runs out, then OnAdClosed when the viewer closes
    // it. With no ready ad, or when the ad cannot open, OnAdOpenFailed.
    void ShowRewardedAd(std::string placement);

    AdState State() const { return _state; }
    bool Showing() const { return _state == AdState::Showing; }
    float SecondsLeft() const;
    // The viewer's close button; does nothing when no ad shows.
    void CloseAd();

    Event<bool, std::string> OnInitialized;  // success, error text
    Event<> OnAdLoaded;
    Event<std::string> OnAdLoadFailed;  // error text
    Event<std::string> OnAdOpened;      // placement
    Event<std::string> OnAdOpenFailed;  // error text
    Event<std::string> OnAdClosed;      // placement
    Event<std::string> OnRewardEarned;  // placement

private:
    void Tick();
    void PauseGame();
    void ResumeGame();

    World* _world;
    AdNetworkSettings _settings;
    AdPrivacyConfiguration _privacy;
    std::unique_ptr<AdOverlayView> _overlay;
    bool _pauseGame = true;
    bool _initializeCalled = false;
    bool _initialized = false;
    std::string _initializeError;

    AdState _state = AdState::Empty;
    bool _loadSucceeds = true;
    double _readyAt = 0.0;  // real time the loading ad is done
    std::string _placement;
    double _shownAt = 0.0;
    float _adSeconds = 0.0f;
    bool _earned = false;

    // What the network's own pause replaced, to restore it on close.
    bool _pausedGame = false;
    float _timeScaleBefore = 1.0f;
    bool _audioPausedBefore = false;
};

}  // namespace engine
