// The sound check over the game's own bank: every sound within its group's
// loudness band and audible on a phone, no clip clipping, the busiest battle
// overlaps under full scale through the mix chain, the fuse crackling and
// the charge building up; and the check itself catching a bank that breaks
// its limits.
#include "presentation/sound_check.h"

#include "platform/audio/sound_measure.h"
#include "platform/audio/sound_synth.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
