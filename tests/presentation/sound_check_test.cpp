// The sound check over the game's own bank: every sound within its group's
// loudness band and audible on a phone, no clip clipping, the busiest battle
// overlaps under full scale through the mix chain, the fuse crackling, the
// charge building up and the near-twins sounding apart; and the check
// itself catching a bank that breaks its limits.
#include "presentation/sound_check.h"

#include "platform/audio/sound_measure.h"
#include "platform/audio/sound_synth.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace {

namespace measure = engine::measure;
constexpr int kRate = engine::synth::kSampleRate;

class SoundCheckOfTheBank : public testing::Test {
protected:
    static void SetUpTestSuite() { report = new SoundCheckReport(RunSoundCheck(GAME_CONTENT_DIR)); }
    static void TearDownTestSuite() {
        delete report;
        report = nullptr;
    }
    static inline SoundCheckReport* report = nullptr;
};

TEST_F(SoundCheckOfTheBank, RendersEveryVariantOfEverySound) {
    // 43 sounds; the effects with variants bring it to 64 clips.
    EXPECT_EQ(report->clips.size(), 64u);
    EXPECT_TRUE(report->problems.empty()) << report->problems.front();
}

TEST_F(SoundCheckOfTheBank, EverySoundIsWithinItsGroupsLoudnessBand) {
    for (const ClipFigures& c : report->clips) {
        EXPECT_NEAR(c.loudness, TargetLoudness(c.group), SoundCheckLimits::kLoudnessBand)
            << c.label;
    }
}

TEST_F(SoundCheckOfTheBank, EverySoundKeepsItsLoudnessOnASmallSpeaker) {
    for (const ClipFigures& c : report->clips) {
        EXPECT_LE(c.highPassLoss, SoundCheckLimits::kHighPassLoss) << c.label;
    }
}

TEST_F(SoundCheckOfTheBank, NoSoundClipsOrRunsLong) {
    for (const ClipFigures& c : report->clips) {
        EXPECT_EQ(c.clipped, 0u) << c.label;
        EXPECT_LT(c.peak, 0.0f) << c.label;
        EXPECT_LE(c.length, SoundCheckLimits::kLength) << c.label;
    }
}

TEST_F(SoundCheckOfTheBank, TheBusiestOverlapsStayUnderFullScaleThroughTheMixChain) {
    ASSERT_FALSE(report->mixes.empty());
    bool anyWouldClip = false;
    for (const MixFigures& m : report->mixes) {
        EXPECT_EQ(m.clipped, 0u) << m.name;
        EXPECT_LT(m.peak, 0.0f) << m.name;
        anyWouldClip = anyWouldClip || m.rawClipped > 0;
    }
    // Played as a plain sum some of them would clip: the chain is what holds.
    EXPECT_TRUE(anyWouldClip);
}

std::vector<float> Clip(const std::string& sound) {
    auto loaded = LoadSoundClips(std::filesystem::path(GAME_CONTENT_DIR) / "sounds", sound,
                                 SoundGroup::Battle);
    EXPECT_TRUE(loaded.errors.empty());
    return loaded.clips.empty() ? std::vector<float>{} : loaded.clips.front()->Data();
}

TEST(SoundCheckIntent, FuseCrackleStandsOutOfItsHiss) {
    const std::vector<float> fuse = Clip("fx/fuse");
    // Levels of 5 ms blocks; the hiss is the median, a crackle a run of
    // blocks at least 6 dB over it.
    std::vector<float> levels;
    const std::size_t block = kRate / 200;
    for (std::size_t i = 0; i + block <= fuse.size(); i += block) {
        levels.push_back(measure::Loudness(std::span(fuse).subspan(i, block), kRate));
    }
    std::vector<float> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const float hiss = sorted[sorted.size() / 2];
    int crackles = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] >= hiss + 6.0f && (i == 0 || levels[i - 1] < hiss + 6.0f)) {
            ++crackles;
        }
    }
    EXPECT_GE(crackles, 8);
}

TEST(SoundCheckIntent, ChargeBuildsUpInLevelAndPitch) {
    const std::vector<float> charge = Clip("fx/attack_charge");
    const std::size_t third = charge.size() / 3;
    const auto early = std::span(charge).subspan(0, third);
    const auto late = std::span(charge).subspan(third * 2 - third / 2, third);
    EXPECT_GE(measure::Loudness(late, kRate), measure::Loudness(early, kRate) + 6.0f);
    EXPECT_GE(measure::SpectralCentroid(late, kRate),
              1.5f * measure::SpectralCentroid(early, kRate));
}

// How a sound's energy moves through seven bands (under 250 Hz, then an
// octave each up to 8 kHz, then the rest) in 23 ms frames, in dB.
std::vector<std::array<float, 7>> BandEnvelope(const std::vector<float>& pcm) {
    constexpr float kEdges[] = {0, 250, 500, 1000, 2000, 4000, 8000, 1e9f};
    constexpr std::size_t kFrame = 1024;
    std::vector<std::array<float, 7>> frames;
    for (std::size_t i = 0; i < pcm.size(); i += kFrame / 2) {
        const auto bins =
            measure::Spectrum(std::span(pcm).subspan(i, std::min(kFrame, pcm.size() - i)), kFrame);
        std::array<float, 7> bands{};
        for (std::size_t k = 1; k < bins.size(); ++k) {
            const float hz = static_cast<float>(k) * kRate / kFrame;
            for (std::size_t b = 0; b < bands.size(); ++b) {
                if (hz >= kEdges[b] && hz < kEdges[b + 1]) {
                    bands[b] += bins[k] * bins[k];
                }
            }
        }
        for (float& b : bands) {
            b = 10.0f * std::log10(b + 1e-12f);
        }
        frames.push_back(bands);
    }
    return frames;
}

// Mean difference in dB between two band envelopes, over the cells where
// either sound is within 50 dB of the louder one's top. A sound against a
// pitch variant of itself reads 2 to 3 dB, unrelated sounds 15 or more.
float SoundDistance(const std::vector<float>& a, const std::vector<float>& b) {
    const auto ea = BandEnvelope(a);
    const auto eb = BandEnvelope(b);
    float top = -1000.0f;
    for (const auto* e : {&ea, &eb}) {
        for (const auto& frame : *e) {
            top = std::max(top, *std::max_element(frame.begin(), frame.end()));
        }
    }
    const float floor = top - 50.0f;
    double sum = 0.0;
    int cells = 0;
    for (std::size_t i = 0; i < std::max(ea.size(), eb.size()); ++i) {
        for (std::size_t k = 0; k < 7; ++k) {
            const float x = i < ea.size() ? std::max(ea[i][k], floor) : floor;
            const float y = i < eb.size() ? std::max(eb[i][k], floor) : floor;
            if (x > floor || y > floor) {
                sum += std::abs(x - y);
                ++cells;
            }
        }
    }
    return cells > 0 ? static_cast<float>(sum / cells) : 0.0f;
}

// The sounds that once shared one recipe: attacks and deaths of beasts and
// soldiers, and the three booms. Each pair must sound apart, well beyond
// the distance between a sound and its own variants.
TEST(SoundCheckIntent, NearTwinsSoundApart) {
    const char* pairs[][2] = {
        {"fx/boar_attack", "fx/monster_attack"},    {"fx/regular_death", "fx/monster_death"},
        {"fx/monster_attack", "fx/monster_death"},  {"fx/boar_attack", "fx/regular_death"},
        {"fx/monster_attack", "fx/regular_death"},  {"fx/explosion", "fx/cannon_shooting"},
        {"fx/cannon_shooting", "fx/attack_cannon"}, {"fx/explosion", "fx/attack_cannon"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_GE(SoundDistance(Clip(a), Clip(b)), 8.0f) << a << " and " << b;
    }
}

// A copy of the bank with one sound replaced by a bass-only thump pushed
// far over its loudness.
TEST(SoundCheckLimitsHold, ABassOnlyThumpTooLoudIsReportedWithItsName) {
    testing_support::TempDir dir;
    std::filesystem::copy(std::filesystem::path(GAME_CONTENT_DIR) / "sounds", dir / "sounds",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "sounds/fx/punch_attack.json") << R"({"trim": 6, "layers": [
        {"wave": "sine", "frequency": 90, "frequencyEnd": 50, "attack": 0.002, "decay": 0.2}]})";
    const SoundCheckReport broken = RunSoundCheck(dir.Path());
    const auto reported = [&](const std::string& text) {
        return std::any_of(broken.problems.begin(), broken.problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(reported("PunchAttack: loudness"));
    EXPECT_TRUE(reported("PunchAttack: loses"));
    EXPECT_FALSE(reported("BowShooting"));
}

// A tap's sound replaced by a tone held for most of a second.
TEST(SoundCheckLimitsHold, AnInterfaceSoundThatRunsLongIsReportedButTheStingsMayRun) {
    testing_support::TempDir dir;
    std::filesystem::copy(std::filesystem::path(GAME_CONTENT_DIR) / "sounds", dir / "sounds",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "sounds/ui/click.json") << R"({"layers": [
        {"wave": "triangle", "frequency": 880, "attack": 0.005, "hold": 0.6, "decay": 0.05}]})";
    const SoundCheckReport broken = RunSoundCheck(dir.Path());
    const auto reported = [&](const std::string& text) {
        return std::any_of(broken.problems.begin(), broken.problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(reported("Click: 0.6"));
    EXPECT_FALSE(reported("LevelWon"));
    EXPECT_FALSE(reported("LevelLost"));
}

// The synthesiser fades every sound's ends; the check still reads the ends
// of any samples, so a cut that clicks would be caught.
TEST(SoundCheckEnds, ACutOffToneClicksAndAFadedOneDoesNot) {
    std::vector<float> tone(kRate / 10);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * std::sin(0.3f + static_cast<float>(i) * 0.06f);
    }
    EXPECT_GT(measure::StartJump(tone), SoundCheckLimits::kEdgeLevel);
    EXPECT_GT(measure::EndLevel(tone, kRate, SoundCheckLimits::kEndSeconds),
              SoundCheckLimits::kEdgeLevel);
    const std::size_t fade = kRate / 20;
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        tone[i] *= w * w * w;
        tone[tone.size() - 1 - i] *= w * w * w;
    }
    EXPECT_LE(measure::StartJump(tone), SoundCheckLimits::kEdgeLevel);
    EXPECT_LE(measure::EndLevel(tone, kRate, SoundCheckLimits::kEndSeconds),
              SoundCheckLimits::kEdgeLevel);
}

TEST_F(SoundCheckOfTheBank, InterfaceSoundsAreShortAndNoSoundClicksAtItsEnds) {
    for (const ClipFigures& c : report->clips) {
        if (c.group == SoundGroup::Interface && !IsSting(c.label)) {
            EXPECT_LT(c.length, SoundCheckLimits::kInterfaceLength) << c.label;
        }
        EXPECT_LE(c.startJump, SoundCheckLimits::kEdgeLevel) << c.label;
        EXPECT_LE(c.endLevel, SoundCheckLimits::kEdgeLevel) << c.label;
    }
}

}  // namespace
