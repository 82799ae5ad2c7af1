// What a pitched one-shot costs the first time (resampling and converting a
// one-second stereo clip for the device) against every later time (the
// prepared sound comes from the cache), what synthesising the whole sound
// bank costs on one thread, and what the mix chain costs the audio thread
// for one second of stereo. Runs on SDL's dummy audio driver.
#include "platform/audio/audio_system.h"
#include "platform/audio/mix_chain.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/runtime/world.h"
#include "presentation/sound_bank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Prepares its inputs before each timed loop, so only the loop bodies are measured. The two
// pitched benchmarks share the same tone and the same 1.37 pitch, which makes their times
// comparable: one asks the SDL backend for the sound directly, the other hands the backend to an
// AudioSystem and plays through it. The bank and mix chain benchmarks open no mixer.
std::shared_ptr<const engine::AudioClip> OneSecondStereo() {
    std::vector<float> samples(44100 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.01f);
    }
    return engine::AudioClip::FromPcm("tone", samples, 2, 44100).clip;
}

// Returns null after marking the run as skipped, so a caller must leave before its timed loop. The
// driver variable is set first because SDL reads it when audio is opened.
std::unique_ptr<engine::SdlMixerBackend> OpenMixer(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = engine::SdlMixerBackend::Open(error);
    if (mixer == nullptr) {
        state.SkipWithError(error.c_str());
    }
    return mixer;
}

void BM_FirstPitchedPlayPreparesTheClip(benchmark::State& state) {
    auto mixer = OpenMixer(state);
    if (mixer == nullptr) {
        return;
    }
    auto clip = OneSecondStereo();
    for (auto _ : state) {
        auto sound = mixer->Prepare(*clip, 1.37f);
        benchmark::DoNotOptimize(sound);
    }
}
BENCHMARK(BM_FirstPitchedPlayPreparesTheClip)->Unit(benchmark::kMicrosecond);

void BM_LaterPitchedPlayUsesTheCache(benchmark::State& state) {
    auto mixer = OpenMixer(state);
    if (mixer == nullptr) {
        return;
    }
    engine::World world;
    engine::AudioSystem& audio = engine::AudioSystem::Install(world, std::move(mixer));
    auto clip = OneSecondStereo();
    // One play with the clip, volume and pitch of the loop prepares the sound before timing
    // starts.
    audio.Stop(audio.PlayOneShot(clip, 1.0f, 1.37f));
    for (auto _ : state) {
        const engine::VoiceId voice = audio.PlayOneShot(clip, 1.0f, 1.37f);
        benchmark::DoNotOptimize(voice);
        // Stopping inside the loop keeps voices from piling up over the iterations, and its cost
        // is part of the measured time.
        audio.Stop(voice);
    }
}
BENCHMARK(BM_LaterPitchedPlayUsesTheCache)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseTheWholeBankOnOneThread(benchmark::State& state) {
    const std::filesystem::path content = GAME_CONTENT_DIR;
    const SoundManifest manifest = ReadSoundManifest(content);
    for (auto _ : state) {
        // One iteration goes through both lists, so the reported time is for the whole bank, not
        // for one sound.
        for (const SoundEntry& e : manifest.fx) {
            benchmark::DoNotOptimize(
                LoadSoundClips(content / "sounds", e.sound, SoundGroup::Battle));
        }
        for (const SoundEntry& e : manifest.ui) {
            benchmark::DoNotOptimize(
                LoadSoundClips(content / "sounds", e.sound, SoundGroup::Interface));
        }
    }
}
BENCHMARK(BM_SynthesiseTheWholeBankOnOneThread)->Unit(benchmark::kMillisecond);

void BM_MixChainOneSecondOfStereo(benchmark::State& state) {
    std::vector<float> second(44100 * 2);
    for (std::size_t i = 0; i < second.size(); ++i) {
        // Peaks at 1.5, beyond the 1.0 full scale of float audio, so the chain is fed an overly
        // loud signal.
        second[i] = 1.5f * std::sin(static_cast<float>(i) * 0.013f);
    }
    engine::MixChain chain(44100, 2);
    for (auto _ : state) {
        // A fresh copy keeps the result of one pass from becoming the input of the next. Copying
        // the 88200 floats is included in the time.
        std::vector<float> mix = second;
        chain.Process(mix);
        benchmark::DoNotOptimize(mix.data());
    }
}
BENCHMARK(BM_MixChainOneSecondOfStereo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
