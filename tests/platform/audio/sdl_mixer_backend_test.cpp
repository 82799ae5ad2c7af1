// The SDL_mixer backend on SDL's dummy audio driver (a real mixer thread, no
// sound card), and the silent fallback when no device opens.
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_test_clips.h"
#include "platform/core/log.h"
#include "support/test_world.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace {

using engine::AudioSystem;

// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriver final {
public:
    explicit AudioDriver(const char* name) {
        const char* old = SDL_getenv("SDL_AUDIODRIVER");
        _had = old != nullptr;
        _old = _had ? old : "";
        SDL_setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (_had) {
            SDL_setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool _had;
    std::string _old;
};

TEST(SdlMixerBackend, WithoutADeviceTheGameFallsBackToSilenceWithOneInfoLine) {
    AudioDriver driver("no-such-driver");
    engine::LogCapture log;
    auto backend = engine::OpenAudioBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), "null");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Audio: no audio device"));
}

TEST(SdlMixerBackend, OnlyOneMixerOpensAtATime) {
    AudioDriver driver("dummy");
    std::string error;
    auto first = engine::SdlMixerBackend::Open(error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(engine::SdlMixerBackend::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
}

// A mixer in 16 bits would clip two loud sounds at once before the
// limiter could bend them under full scale.
TEST(SdlMixerBackend, MixesInFloatsSoOverlapsReachTheLimiterWhole) {
    AudioDriver driver("dummy");
    std::string error;
    auto mixer = engine::SdlMixerBackend::Open(error);
    ASSERT_NE(mixer, nullptr) << error;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(format, AUDIO_F32SYS);
}

TEST(SdlMixerBackend, PlaysStopsAndHearsChannelsEnd) {
    AudioDriver driver("dummy");
    testing_support::TestWorld w;
    std::string error;
    auto mixer = engine::SdlMixerBackend::Open(error);
    ASSERT_NE(mixer, nullptr) << error;
    AudioSystem& audio = AudioSystem::Install(w.World(), std::move(mixer));
    EXPECT_EQ(audio.Backend().Name(), "sdl_mixer");

    auto clip = audio_test::Clip("drone", 5.0);
    const auto a = audio.Play(clip, engine::PlaySettings{0.5f, 1.5f, true});
    const auto b = audio.Play(clip, engine::PlaySettings{0.5f, 1.0f, true});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.SetPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio.SetPaused(false);

    audio.Stop(a);
    w.Step();
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    EXPECT_EQ(Mix_Playing(-1), 1);

    // A channel the mixer ends by itself (as when a clip runs out) is
    // reported from the audio side and noticed at the next frame.
    Mix_HaltChannel(-1);
    w.Step();
    EXPECT_FALSE(audio.IsPlaying(b));
}

}  // namespace
