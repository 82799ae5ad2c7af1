// The mix chain before the device: quiet mixes pass at the master gain
// untouched, any pile of loud sounds stays under full scale, the limiter
// lets go again after a peak, and both channels are turned down together.
#include "platform/audio/mix_chain.h"

#include "platform/audio/sound_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::MixChain;
constexpr int kRate = 44100;

std::vector<float> Sine(float amplitude, float hz, float seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz *
                                                         static_cast<double>(i) / kRate));
    }
    return out;
}

TEST(MixChain, QuietMixPassesAtTheMasterGainUntouched) {
    std::vector<float> mix = Sine(1.2f, 440.0f, 0.2f);  // 0.6 after the gain: under the threshold
    const std::vector<float> dry = mix;
    MixChain chain(kRate, 1);
    chain.Process(mix);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        ASSERT_FLOAT_EQ(mix[i], dry[i] * MixChain::kMasterGain) << i;
    }
    EXPECT_EQ(chain.DeepestReduction(), 0.0f);
}

TEST(MixChain, AnyPileOfLoudSoundsStaysUnderFullScale) {
    struct Case {
        const char* name;
        float amplitude;  // peak of the mix before the chain
    };
    const Case cases[] = {{"two sounds at full scale", 2.0f},
                          {"eight sounds at full scale", 8.0f},
                          {"a sum far past anything a battle plays", 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> mix = Sine(c.amplitude, 97.0f, 0.3f);
        MixChain chain(kRate, 1);
        chain.Process(mix);
        EXPECT_LE(engine::measure::Peak(mix), MixChain::kCeiling);
        EXPECT_EQ(engine::measure::ClippedSamples(mix), 0u);
        EXPECT_LT(chain.DeepestReduction(), 0.0f);
    }
}

TEST(MixChain, GainComesBackAfterAPeak) {
    std::vector<float> mix = Sine(6.0f, 200.0f, 0.05f);
    const std::vector<float> after = Sine(0.8f, 200.0f, 1.0f);
    mix.insert(mix.end(), after.begin(), after.end());
    MixChain chain(kRate, 1);
    chain.Process(mix);
    // Right after the burst the quiet tone is held down; a second later
    // (over ten release times) it is back at the master gain.
    const std::size_t burstEnd = static_cast<std::size_t>(0.05f * kRate);
    const auto levelAt = [&](std::size_t first) {
        return engine::measure::Peak(std::span(mix).subspan(first, kRate / 50));
    };
    EXPECT_LT(levelAt(burstEnd), 0.8f * MixChain::kMasterGain * 0.9f);
    EXPECT_NEAR(levelAt(mix.size() - kRate / 50), 0.8f * MixChain::kMasterGain, 0.01f);
}

TEST(MixChain, BothChannelsAreTurnedDownTogether) {
    // A loud left channel and a quiet right one: the right is lowered by the
    // same gain, so a sound does not jump across the stereo image.
    const std::vector<float> left = Sine(4.0f, 150.0f, 0.1f);
    std::vector<float> frames;
    for (float s : left) {
        frames.push_back(s);
        frames.push_back(s * 0.1f);
    }
    MixChain chain(kRate, 2);
    chain.Process(frames);
    for (std::size_t i = 0; i < frames.size(); i += 2) {
        ASSERT_NEAR(frames[i + 1], frames[i] * 0.1f, 1e-6f) << i;
    }
    EXPECT_LE(engine::measure::Peak(frames), MixChain::kCeiling);
}

}  // namespace
