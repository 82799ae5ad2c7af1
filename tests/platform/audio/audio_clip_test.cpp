// Clips from PCM in memory, and linear resampling for pitch.
#include "platform/audio/audio_clip.h"
#include "platform/audio/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using engine::AudioClip;

// Feeds small hand-written PCM buffers to AudioClip::FromPcm and ResampleLinear and compares the
// output with exact expected values. FromPcm returns a clip together with an error text, and a
// refusal shows as a null clip, so the conversion tests check the pointer before they read from
// it. Refusals and resampling are driven by tables whose row names become the test names.
TEST(AudioClip, Int16SamplesBecomeFloatsAndStereoCountsFrames) {
    const std::vector<std::int16_t> pcm{-32768, 16384, 0, 32767};
    auto r = AudioClip::FromPcm("blip", pcm, 2, 8000);
    ASSERT_NE(r.clip, nullptr) << r.error;
    EXPECT_EQ(r.clip->Name(), "blip");
    EXPECT_EQ(r.clip->Samples(), 2u);
    EXPECT_DOUBLE_EQ(r.clip->Length(), 2.0 / 8000.0);
    // Each 16-bit value is divided by 32768: -32768 gives exactly -1, 16384 gives 0.5, and 32767
    // stays just under 1.
    EXPECT_EQ(r.clip->Data(), (std::vector<float>{-1.0f, 0.5f, 0.0f, 32767.0f / 32768.0f}));
}

TEST(AudioClip, FloatSamplesAreKeptInRange) {
    // 2.0 is clamped to 1 and NaN turns into 0. A NaN left in the data would fail the vector
    // comparison, since it equals nothing.
    const std::vector<float> pcm{2.0f, -0.5f, std::nanf("")};
    auto r = AudioClip::FromPcm("synth", pcm, 1, 44100);
    ASSERT_NE(r.clip, nullptr);
    EXPECT_EQ(r.clip->Data(), (std::vector<float>{1.0f, -0.5f, 0.0f}));
}

struct BadClip {
    const char* name;
    std::size_t samples;
    int channels;
    int frequency;
};

class BadClips : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClips, AreRefusedWithAReason) {
    const BadClip& c = GetParam();
    // The count covers the values of all channels together, so 5 values in stereo are two frames
    // and a half.
    const std::vector<std::int16_t> pcm(c.samples, 0);
    auto r = AudioClip::FromPcm("bad", pcm, c.channels, c.frequency);
    EXPECT_EQ(r.clip, nullptr);
    EXPECT_NE(r.error.find("Audio clip bad: "), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Audio, BadClips,
                         ::testing::Values(BadClip{"ThreeChannels", 6, 3, 8000},
                                           BadClip{"NoChannels", 6, 0, 8000},
                                           BadClip{"ZeroRate", 6, 1, 0},
                                           BadClip{"Empty", 0, 1, 8000},
                                           BadClip{"HalfAStereoFrame", 5, 2, 8000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, IdsAreUniqueEvenForTheSameName) {
    const std::vector<std::int16_t> pcm{1};
    EXPECT_NE(AudioClip::FromPcm("a", pcm, 1, 8000).clip->Id(),
              AudioClip::FromPcm("a", pcm, 1, 8000).clip->Id());
}

struct ResampleCase {
    const char* name;
    std::vector<float> in;
    int channels;
    double step;
    std::vector<float> out;
};

class Resample : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(Resample, InterpolatesLinearly) {
    const ResampleCase& c = GetParam();
    EXPECT_EQ(engine::ResampleLinear(c.in, c.channels, c.step), c.out);
}

// The step is input frames per output frame. Stereo at 0.5 puts (0+2)/2 = 1 and (10+30)/2 = 20
// between its two frames, and a step of 0 gives an empty result instead of looping forever.
INSTANTIATE_TEST_SUITE_P(
    Audio, Resample,
    ::testing::Values(ResampleCase{"Identity", {0, 1, 2, 3}, 1, 1.0, {0, 1, 2, 3}},
                      ResampleCase{"DoubleSpeedHalves", {0, 1, 2, 3, 4}, 1, 2.0, {0, 2, 4}},
                      ResampleCase{"HalfSpeedFillsMidpoints", {0, 2, 4}, 1, 0.5, {0, 1, 2, 3, 4}},
                      ResampleCase{
                          "StereoChannelsStayApart", {0, 10, 2, 30}, 2, 0.5, {0, 10, 1, 20, 2, 30}},
                      ResampleCase{"OneFrame", {0.5f}, 1, 3.0, {0.5f}},
                      ResampleCase{"NoStep", {1, 2}, 1, 0.0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
