// The game state, save manager and content of the save fixture, plus what
// the ad manager runs on: audio, settings, the deployment's ad account and legal links and
// the local ad network (ads ready at once and finished at once unless a
// test says otherwise). Listens to both of the manager's events.
#pragma once

#include "monetisation/ad_manager.h"
#include "persistence/save_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/services/ad_network.h"
#include "platform/storage/deployment_config.h"
#include "platform/storage/settings_store.h"

#include <memory>
#include <string>
#include <vector>

class AdFixture : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        audio =
            &engine::AudioSystem::Install(World(), std::make_unique<engine::NullAudioBackend>());
        auto folder = engine::DataFolder::Open(DataDir() / "data");
        ASSERT_TRUE(folder.folder);
        settings = World().AddService(std::make_unique<engine::SettingsStore>(*folder.folder));
        World().AddService(std::make_unique<engine::DeploymentConfig>(
            nlohmann::ordered_json{{"adAppKey", "test-key"},
                                   {"userAgreementUrl", "https://example.com/terms"},
                                   {"privacyPolicyUrl", "https://example.com/privacy"}}));
        engine::AdNetworkSettings ads;
        ads.loadDelaySeconds = 0.0f;
        ads.completeAtOnce = true;
        network = &engine::AdNetwork::Install(World(), ads);
    }

    void TearDown() override {
        watched.Reset();
        failed.Reset();
        SaveFixture::TearDown();
    }

    // Adds the ad manager and runs until its network has initialised and
    // loaded the first ad.
    void StartAds() {
        ads = World().CreateEntity("AdManager")->AddComponent<AdManager>();
        watched = ads->OnRewardedAdWatched.Subscribe(
            [this](std::shared_ptr<AdManager::Reward> r) { rewards.push_back(std::move(r)); });
        failed = ads->OnShowAdFailed.Subscribe([this] { ++showFailures; });
        Step(3);
    }

    // Shows an ad under placement, lets it finish and closes it; returns
    // whether an ad opened.
    bool WatchAd(const std::string& placement) {
        if (!network->IsRewardedAdReady()) {
            Step(2);
        }
        ads->ShowRewardedAds(placement);
        if (!network->Showing()) {
            Step();
            return false;
        }
        Step(2);
        network->CloseAd();
        Step();
        return true;
    }

    void SetAdSettings(void (*change)(engine::AdNetworkSettings&)) {
        engine::AdNetworkSettings s = network->Settings();
        change(s);
        network->SetSettings(s);
    }

    engine::AudioSystem* audio = nullptr;
    engine::SettingsStore* settings = nullptr;
    engine::AdNetwork* network = nullptr;
    AdManager* ads = nullptr;
    std::vector<std::shared_ptr<AdManager::Reward>> rewards;
    int showFailures = 0;
    engine::Subscription watched;
    engine::Subscription failed;
};
