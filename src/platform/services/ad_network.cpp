/*
 * Simulates a rewarded ad as a small state machine run by the frame clock. A load moves the state
 * from Empty to Loading, Tick() turns that into Ready or back to Empty once the delay is over, a
 * show moves it to Showing, and closing returns it to Empty. Tick() runs in the Input phase and
 * once directly from a show. The state changes at once while the matching event is only posted, so
 * a listener may hear of a state that has already moved on. Initialisation must have succeeded
 * before a load is accepted.
 */
#include "platform/services/ad_network.h"

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/device/web_url.h"
#include "platform/runtime/world.h"
#include "platform/services/services_file.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json_io.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr const char* kPrefix = "Ad network: ";

// A link the privacy dialog may show, or empty when it is not one.
std::string CheckedLink(std::string url, std::string_view what) {
    // An unset link is allowed and leaves here, so it causes no warning.
    if (url.empty()) {
        return url;
    }
    if (const std::string problem = CheckWebUrl(url); !problem.empty()) {
        Log().warn("{}{} link dropped: {}", kPrefix, what, problem);
        return {};
    }
    return url;
}

}  // namespace

AdNetworkSettings ReadAdNetworkSettings(const ServicesFile& services) {
    AdNetworkSettings settings;
    const nlohmann::ordered_json* ads = services.Member("ads");
    if (ads == nullptr) {
        return settings;
    }
    if (!ads->is_object()) {
        Log().warn("{}\"ads\" in {} is not an object", kPrefix, services.Source());
        return settings;
    }
    auto wrong = [](std::string_view key, std::string_view expected) {
        Log().warn("{}ads/{} must be {}; the default is kept", kPrefix, key, expected);
    };
    if (const auto it = ads->find("fill"); it != ads->end()) {
        // A value that is not a string becomes empty text, matches none of the names below and
        // ends in the same warning as a misspelt one.
        const std::string fill = it->is_string() ? it->get<std::string>() : std::string();
        if (fill == "always") {
            settings.fill = AdNetworkSettings::Fill::Always;
        } else if (fill == "never") {
            settings.fill = AdNetworkSettings::Fill::Never;
        } else if (fill == "failToOpen") {
            settings.fill = AdNetworkSettings::Fill::FailToOpen;
        } else {
            wrong("fill", "\"always\", \"never\" or \"failToOpen\"");
        }
    }
    auto readBool = [&](const char* key, bool& out) {
        if (const auto it = ads->find(key); it != ads->end()) {
            if (it->is_boolean()) {
                out = it->get<bool>();
            } else {
                wrong(key, "true or false");
            }
        }
    };
    auto readSeconds = [&](const char* key, float& out) {
        if (const auto it = ads->find(key); it != ads->end()) {
            // Both bounds are included: 0 and 3600 are taken, while -1 or 3601 warns and leaves
            // the field as it was.
            if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 3600.0) {
                out = it->get<float>();
            } else {
                wrong(key, "a number of seconds from 0 to 3600");
            }
        }
    };
    readBool("failInitialisation", settings.failInitialisation);
    readBool("completeAtOnce", settings.completeAtOnce);
    readSeconds("loadDelaySeconds", settings.loadDelaySeconds);
    readSeconds("adSeconds", settings.adSeconds);
    return settings;
}

AdNetwork& AdNetwork::Install(World& world, AdNetworkSettings settings) {
    AdNetwork* network = world.AddService(std::make_unique<AdNetwork>(world, settings));
    // The Input phase comes after the queue is drained, so an event that Tick() posts from this
    // hook is heard in the next frame at the earliest.
    world.AddPhaseHook(FramePhase::Input, [network] { network->Tick(); });
    return *network;
}

AdNetwork::AdNetwork(World& world, AdNetworkSettings settings)
    : _world(&world), _settings(settings) {}

AdNetwork::~AdNetwork() = default;

// A swap during an ad hands the running countdown over. The old view is hidden before it is
// destroyed, and the new one gets the full length first and then the rest: for a 5 second ad
// swapped after 2 seconds, Show() receives 5 and SetSecondsLeft() receives 3.
void AdNetwork::SetOverlay(std::unique_ptr<AdOverlayView> overlay) {
    if (_overlay && Showing()) {
        _overlay->Hide();
    }
    _overlay = std::move(overlay);
    if (_overlay && Showing()) {
        _overlay->Show(_placement, _adSeconds);
        _overlay->SetSecondsLeft(SecondsLeft());
    }
}

void AdNetwork::SetPrivacyConfiguration(AdPrivacyConfiguration configuration) {
    configuration.userAgreementUrl =
        CheckedLink(std::move(configuration.userAgreementUrl), "user agreement");
    configuration.privacyPolicyUrl =
        CheckedLink(std::move(configuration.privacyPolicyUrl), "privacy policy");
    _privacy = std::move(configuration);
}

void AdNetwork::Initialize(std::string appKey) {
    // The first call settles the result for good; a later one goes straight to the post below,
    // even with another key or changed settings.
    if (!_initializeCalled) {
        _initializeCalled = true;
        if (appKey.empty()) {
            _initializeError = "no app key";
        } else if (_settings.failInitialisation) {
            _initializeError = "initialisation refused";
        }
        _initialized = _initializeError.empty();
        Log().debug("{}privacy dialog {}, user agreement \"{}\", privacy policy \"{}\"", kPrefix,
                    _privacy.showPrivacyDialog ? "on" : "off", _privacy.userAgreementUrl,
                    _privacy.privacyPolicyUrl);
    }
    _world->MainThread().Post([this] { OnInitialized.Raise(_initialized, _initializeError); });
}

void AdNetwork::LoadRewardedAd() {
    if (!_initialized) {
        _world->MainThread().Post([this] { OnAdLoadFailed.Raise("not initialised"); });
        return;
    }
    if (_state != AdState::Empty) {
        return;  // one ad at a time
    }
    _state = AdState::Loading;
    // The outcome is fixed as the load starts, so settings changed during the delay do not alter
    // it. FailToOpen counts as a success here and takes effect in ShowRewardedAd().
    _loadSucceeds = _settings.fill != AdNetworkSettings::Fill::Never;
    // A load started at 10.0 with a delay of 0.5 is finished by the first Tick() at or after 10.5.
    // A negative delay counts as 0, and even then the ad is not ready until Tick() runs.
    _readyAt = _world->GetTime().RealtimeSinceStartup() +
               static_cast<double>(std::max(0.0f, _settings.loadDelaySeconds));
}

void AdNetwork::ShowRewardedAd(std::string placement) {
    if (_state != AdState::Ready) {
        _world->MainThread().Post([this] { OnAdOpenFailed.Raise("no ad is ready"); });
        return;
    }
    if (_settings.fill == AdNetworkSettings::Fill::FailToOpen) {
        _state = AdState::Empty;  // the ad is spent
        _world->MainThread().Post([this] { OnAdOpenFailed.Raise("the ad could not open"); });
        return;
    }
    _state = AdState::Showing;
    _placement = std::move(placement);
    _shownAt = _world->GetTime().RealtimeSinceStartup();
    _adSeconds = _settings.completeAtOnce ? 0.0f : std::max(0.0f, _settings.adSeconds);
    _earned = false;
    if (_overlay) {
        _overlay->Show(_placement, _adSeconds);
    }
    // Posted before the Tick() below, so the opening is queued ahead of a reward earned at once.
    // The pause waits for this task as well. The placement is copied because a later show
    // overwrites _placement.
    _world->MainThread().Post([this, p = _placement] {
        if (_pauseGame) {
            PauseGame();
        }
        OnAdOpened.Raise(p);
    });
    Tick();  // a countdown of 0 is earned at once
}

float AdNetwork::SecondsLeft() const {
    if (!Showing()) {
        return 0.0f;
    }
    // An ad of 5 seconds shown at 12.0 has 2.5 left at 14.5 and 0 from 17.0 on; the clamp covers
    // the time until the viewer closes it.
    const double left =
        static_cast<double>(_adSeconds) - (_world->GetTime().RealtimeSinceStartup() - _shownAt);
    return static_cast<float>(std::max(0.0, left));
}

void AdNetwork::CloseAd() {
    if (!Showing()) {
        return;
    }
    _state = AdState::Empty;
    if (_overlay) {
        _overlay->Hide();
    }
    _world->MainThread().Post([this, p = _placement] {
        // Asks whether a pause was really made, not whether the option is on now, so turning the
        // option off during an ad still restores the game.
        if (_pausedGame) {
            ResumeGame();
        }
        OnAdClosed.Raise(p);
    });
}

void AdNetwork::Tick() {
    const double now = _world->GetTime().RealtimeSinceStartup();
    if (_state == AdState::Loading && now >= _readyAt) {
        if (_loadSucceeds) {
            _state = AdState::Ready;
            _world->MainThread().Post([this] { OnAdLoaded.Raise(); });
        } else {
            _state = AdState::Empty;
            _world->MainThread().Post([this] { OnAdLoadFailed.Raise("no fill"); });
        }
    }
    if (_state == AdState::Showing) {
        const float left = SecondsLeft();
        // The countdown stays at 0 while the state remains Showing, so _earned is what limits the
        // reward to one per show.
        if (!_earned && left <= 0.0f) {
            _earned = true;
            _world->MainThread().Post([this, p = _placement] { OnRewardEarned.Raise(p); });
        }
        if (_overlay) {
            _overlay->SetSecondsLeft(left);
        }
    }
}

void AdNetwork::PauseGame() {
    Time& time = _world->GetTime();
    _timeScaleBefore = time.TimeScale();
    time.SetTimeScale(0.0f);
    if (AudioSystem* audio = _world->GetService<AudioSystem>()) {
        _audioPausedBefore = audio->Paused();
        audio->SetPaused(true);
    }
    _pausedGame = true;
}

void AdNetwork::ResumeGame() {
    // Puts back the saved values rather than 1 and unpaused: a game that was already at scale 0,
    // or had its audio paused, returns to just that.
    _world->GetTime().SetTimeScale(_timeScaleBefore);
    if (AudioSystem* audio = _world->GetService<AudioSystem>()) {
        audio->SetPaused(_audioPausedBefore);
    }
    _pausedGame = false;
}

}  // namespace engine
