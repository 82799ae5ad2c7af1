/*
 * Renders the sound bank and holds it to the limits. The manifest gives the entries; their clips
 * are loaded in parallel, then measured, checked and optionally written out one after another, so
 * the report comes in manifest order, effects before interface sounds. If the manifest lists the
 * full number of effects, the overlaps are then summed from the same clips and sent through the
 * mix chain. Problems from each stage gather in one list, and a broken limit does not stop the
 * rest.
 */
#include "presentation/sound_check.h"

#include "platform/audio/mix_chain.h"
#include "platform/audio/sound_measure.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/parallel_for.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {

namespace measure = engine::measure;
using Fx = AudioManager::SoundFX::Sound;

// One start of an effect in a mix; a variant beyond those the sound has falls back to its last
// one.
struct Play {
    Fx sound;
    std::size_t variant;
    float at;  // seconds into the mix
};

struct Overlap {
    std::string name;
    std::vector<Play> plays;
};

// The loudest moments of a battle: the same heavy hits landing together
// (the duplicate limit lets four copies of a clip sound at once) and a
// crowded lane where every effect of the game fires within half a second.
std::vector<Overlap> BusiestOverlaps() {
    std::vector<Overlap> overlaps = {
        {"two bombs at once", {{Fx::Explosion, 0, 0.0f}, {Fx::Explosion, 1, 0.0f}}},
        {"two cannon shots 20 ms apart",
         {{Fx::CannonShooting, 0, 0.0f}, {Fx::CannonShooting, 0, 0.02f}}},
        {"cannon attack with a cannon shot",
         {{Fx::SpecialAttackCannon, 0, 0.0f}, {Fx::CannonShooting, 0, 0.01f}}},
        {"four bombs and four cannon shots",
         {{Fx::Explosion, 0, 0.0f},
          {Fx::Explosion, 1, 0.005f},
          {Fx::Explosion, 0, 0.03f},
          {Fx::Explosion, 1, 0.06f},
          {Fx::CannonShooting, 0, 0.0f},
          {Fx::CannonShooting, 0, 0.02f},
          {Fx::CannonShooting, 0, 0.04f},
          {Fx::CannonShooting, 0, 0.07f}}},
        {"eight heavy hits at once",
         {{Fx::Explosion, 0, 0.0f},
          {Fx::CannonShooting, 0, 0.0f},
          {Fx::SpecialAttackCannon, 0, 0.0f},
          {Fx::MonsterDeath, 0, 0.0f},
          {Fx::MonsterAttack, 0, 0.0f},
          {Fx::BoarAttack, 0, 0.0f},
          {Fx::PunchAttack, 0, 0.0f},
          {Fx::MusketShooting, 0, 0.0f}}},
    };
    // Every effect once, at offsets spread over half a second (fixed, so
    // the check reads the same every run).
    Overlap lane{"every effect within half a second", {}};
    for (int i = 0; i < AudioManager::SoundFX::kCount; ++i) {
        // Steps of 7 modulo 26 scatter neighbours in the enumeration: effects 0, 1, 2, 3 and 4
        // start at 0, 0.14, 0.28, 0.42 and 0.04 s. The largest remainder, 25, gives 0.5 s, and
        // since 7 and 26 share no factor, a start time repeats only after 26 effects.
        lane.plays.push_back({static_cast<Fx>(i), 0, static_cast<float>((i * 7) % 26) * 0.02f});
    }
    overlaps.push_back(std::move(lane));
    return overlaps;
}

// entry points into the manifest, which must therefore outlive this and keep its vectors
// unchanged. clips stays empty when loading yielded none.
struct Rendered {
    const SoundEntry* entry = nullptr;
    SoundGroup group = SoundGroup::Battle;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
};

std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

ClipFigures Measure(const engine::AudioClip& clip, const std::string& label, SoundGroup group,
                    float volume) {
    // A copy, since the shared clip is const and Mix applies the volume itself; scaling first
    // makes the level figures those of the sound as played.
    std::vector<float> pcm = clip.Data();
    for (float& s : pcm) {
        s *= volume;
    }
    const int rate = clip.Frequency();
    ClipFigures f;
    f.label = label;
    f.group = group;
    f.length = static_cast<float>(clip.Length());
    f.peak = measure::Decibels(measure::Peak(pcm));
    f.loudness = measure::Loudness(pcm, rate);
    f.loudest50ms = measure::LoudestWindow(pcm, rate, 0.05f);
    f.highPassLoss = measure::HighPassLoss(pcm, rate);
    f.centroid = measure::SpectralCentroid(pcm, rate);
    f.clipped = measure::ClippedSamples(pcm);
    f.startJump = measure::StartJump(pcm);
    f.endLevel = measure::EndLevel(pcm, rate, SoundCheckLimits::kEndSeconds);
    return f;
}

// 16-bit PCM mono WAV, little-endian.
std::string WriteWav(const std::filesystem::path& file, const std::vector<float>& pcm, int rate) {
    std::ofstream out(file, std::ios::binary);
    // Bytes go out one by one from the lowest, so the file is little-endian whatever the machine's
    // own order.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [&out](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    // Two bytes per sample; the outer size adds the 36 header bytes that follow it, so 1000
    // samples give 2000 and 2036.
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : pcm) {
        // Clamping first keeps an over-full sample from wrapping to the opposite sign. 1.0 becomes
        // 32767, -1.0 becomes -32767 and 0.5 becomes 16384, as 16383.5 rounds away from zero.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out.good() ? std::string() : "cannot write " + file.string();
}

// Adds one line for each broken limit, so a clip can earn several. The loudness band includes its
// ends: a battle sound, target -18, passes at -20.0 dBFS and fails at -20.5.
void CheckClip(const ClipFigures& f, std::vector<std::string>& problems) {
    const float target = TargetLoudness(f.group);
    if (std::abs(f.loudness - target) > SoundCheckLimits::kLoudnessBand) {
        problems.push_back(f.label + ": loudness " + Format(f.loudness) + " dBFS is outside " +
                           Format(target) + " +/- " + Format(SoundCheckLimits::kLoudnessBand));
    }
    if (f.highPassLoss > SoundCheckLimits::kHighPassLoss) {
        problems.push_back(f.label + ": loses " + Format(f.highPassLoss) +
                           " dB on a small speaker (at most " +
                           Format(SoundCheckLimits::kHighPassLoss) + ")");
    }
    if (f.clipped > 0) {
        problems.push_back(f.label + ": " + std::to_string(f.clipped) + " clipped samples");
    }
    if (f.length > SoundCheckLimits::kLength) {
        problems.push_back(f.label + ": " + Format(f.length) + " s is longer than " +
                           Format(SoundCheckLimits::kLength) + " s");
    }
    // Exactly 0.5 s already fails here, unlike the general length limit, which lets its own value
    // pass. Three decimals are shown because 0.52 s would otherwise read as 0.5, the limit itself.
    if (f.group == SoundGroup::Interface && !IsSting(f.label) &&
        f.length >= SoundCheckLimits::kInterfaceLength) {
        problems.push_back(f.label + ": " + std::to_string(f.length).substr(0, 5) +
                           " s is too long for an interface sound (under " +
                           Format(SoundCheckLimits::kInterfaceLength) + " s)");
    }
    if (f.startJump > SoundCheckLimits::kEdgeLevel) {
        problems.push_back(f.label + ": starts with a click (first sample at " +
                           Format(f.startJump) + " dBFS)");
    }
    if (f.endLevel > SoundCheckLimits::kEdgeLevel) {
        problems.push_back(f.label + ": stops with a click (last 5 ms at " + Format(f.endLevel) +
                           " dBFS)");
    }
}

MixFigures Mix(const Overlap& overlap, const std::vector<Rendered>& fx) {
    std::vector<float> sum;
    for (const Play& play : overlap.plays) {
        // The enumerator serves as index, so fx must be complete and in enumeration order; an
        // index past its end would make at() throw.
        const Rendered& r = fx.at(static_cast<std::size_t>(play.sound));
        if (r.clips.empty()) {
            continue;
        }
        const engine::AudioClip& clip = *r.clips[std::min(play.variant, r.clips.size() - 1)];
        const auto first = static_cast<std::size_t>(play.at * static_cast<float>(clip.Frequency()));
        const std::vector<float>& pcm = clip.Data();
        // Grows the mix to the end of the latest clip, filling with silence, so plays may come in
        // any order.
        sum.resize(std::max(sum.size(), first + pcm.size()), 0.0f);
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            sum[first + i] += pcm[i] * r.entry->volume;
        }
    }
    MixFigures m;
    m.name = overlap.name;
    // Raw figures must be taken before the chain runs, because it works on sum in place.
    m.rawPeak = measure::Decibels(measure::Peak(sum));
    m.rawClipped = measure::ClippedSamples(sum);
    engine::MixChain chain(engine::synth::kSampleRate, 1);
    chain.Process(sum);
    m.peak = measure::Decibels(measure::Peak(sum));
    m.clipped = measure::ClippedSamples(sum);
    m.reduction = chain.DeepestReduction();
    return m;
}

}  // namespace

bool IsSting(const std::string& label) {
    return label == "LevelWon" || label == "LevelLost";
}

SoundCheckReport RunSoundCheck(const std::filesystem::path& contentDir,
                               const std::filesystem::path& wavFolder) {
    SoundCheckReport report;
    SoundManifest manifest = ReadSoundManifest(contentDir);
    // Only the errors are moved out; the entries stay in manifest, where the Rendered items point.
    report.problems = std::move(manifest.errors);

    std::vector<Rendered> fx(manifest.fx.size());
    std::vector<Rendered> ui(manifest.ui.size());
    std::vector<Rendered*> all;
    for (std::size_t i = 0; i < fx.size(); ++i) {
        // Both vectors have their final size before any address is taken, so the pointers in all
        // remain valid.
        fx[i] = {&manifest.fx[i], SoundGroup::Battle, {}};
        all.push_back(&fx[i]);
    }
    for (std::size_t i = 0; i < ui.size(); ++i) {
        ui[i] = {&manifest.ui[i], SoundGroup::Interface, {}};
        all.push_back(&ui[i]);
    }
    std::vector<std::vector<std::string>> errors(all.size());
    // Each job writes only its own clips and its own slot in errors, so these need no lock, and
    // gathering the slots afterwards keeps the report in the same order whichever job ends first.
    engine::ParallelFor(all.size(), [&](std::size_t i) {
        Rendered& r = *all[i];
        auto loaded = LoadSoundClips(contentDir / "sounds", r.entry->sound, r.group);
        r.clips = std::move(loaded.clips);
        errors[i] = std::move(loaded.errors);
    });

    for (std::size_t i = 0; i < all.size(); ++i) {
        report.problems.insert(report.problems.end(), errors[i].begin(), errors[i].end());
        const Rendered& r = *all[i];
        for (std::size_t v = 0; v < r.clips.size(); ++v) {
            // The first clip bears the plain enumerator name, the second gets #1; the WAV file
            // takes the same name.
            const std::string label =
                r.entry->label + (v == 0 ? std::string() : "#" + std::to_string(v));
            report.clips.push_back(Measure(*r.clips[v], label, r.group, r.entry->volume));
            CheckClip(report.clips.back(), report.problems);
            if (!wavFolder.empty()) {
                std::vector<float> pcm = r.clips[v]->Data();
                for (float& sample : pcm) {
                    sample *= r.entry->volume;
                }
                const std::string problem =
                    WriteWav(wavFolder / (label + ".wav"), pcm, r.clips[v]->Frequency());
                if (!problem.empty()) {
                    report.problems.push_back(problem);
                }
            }
        }
    }

    // BusiestOverlaps runs over every enumerator, so a manifest of another length gets no mixes.
    if (fx.size() == static_cast<std::size_t>(AudioManager::SoundFX::kCount)) {
        for (const Overlap& overlap : BusiestOverlaps()) {
            report.mixes.push_back(Mix(overlap, fx));
            const MixFigures& m = report.mixes.back();
            if (m.clipped > 0) {
                report.problems.push_back("mix of " + m.name + ": " + std::to_string(m.clipped) +
                                          " clipped samples");
            }
        }
    }
    return report;
}
