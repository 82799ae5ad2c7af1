// The synthesiser: descriptions are read with their problems reported by
// path, every sound of the game's bank is short, starts and ends in silence
// and never clips, and variants differ while each renders the same every run.
#include "platform/audio/sound_synth.h"

#include "platform/storage/json_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

namespace synth = engine::synth;

synth::SoundDesign Design(const std::string& text, engine::json::JsonErrors& errors) {
    const auto parsed = engine::json::Parse(text);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return synth::ReadDesign(engine::json::JsonReader(parsed.value, errors));
}

float Peak(const std::vector<float>& pcm) {
    float peak = 0.0f;
    for (float s : pcm) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

TEST(SoundSynth, EverySoundOfTheBankIsShortSilentAtItsEdgesAndBelowClipping) {
    int files = 0;
    for (const char* folder : {"fx", "ui"}) {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(GAME_CONTENT_DIR) / "sounds" / folder)) {
            ++files;
            const auto loaded = synth::LoadSoundFile(entry.path(), entry.path().stem().string());
            ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
            ASSERT_FALSE(loaded.clips.empty());
            for (const auto& clip : loaded.clips) {
                SCOPED_TRACE(clip->Name());
                const auto& pcm = clip->Data();
                EXPECT_LE(clip->Length(), 2.0);
                EXPECT_LE(Peak(pcm), synth::kMaxPeak + 1e-6f);
                EXPECT_GT(Peak(pcm), 0.3f);  // audible next to the others
                EXPECT_EQ(pcm.front(), 0.0f);
                EXPECT_EQ(pcm.back(), 0.0f);
            }
        }
    }
    EXPECT_EQ(files, 43);
}

TEST(SoundSynth, PeakIsTheDesignGainAndRenderingRepeatsExactly) {
    engine::json::JsonErrors errors;
    const auto design = Design(R"({"gain": 0.5, "layers": [
        {"wave": "noise", "attack": 0.01, "decay": 0.1, "filter": {"type": "lowpass", "cutoff": 800}},
        {"wave": "sine", "frequency": 300, "frequencyEnd": 150, "decay": 0.2, "gain": 2.0}]})",
                               errors);
    ASSERT_TRUE(errors.Empty());
    const auto a = synth::Render(design, 0);
    EXPECT_NEAR(Peak(a), 0.5f, 1e-6f);
    EXPECT_EQ(a, synth::Render(design, 0));
    // 0.2 s of sound plus the short tail.
    EXPECT_NEAR(static_cast<double>(a.size()) / synth::kSampleRate, 0.21, 0.01);
}

TEST(SoundSynth, VariantsAreOwnClipsThatDiffer) {
    engine::json::JsonErrors errors;
    const auto design = Design(R"({"layers": [{"wave": "noise", "decay": 0.05}],
                                   "variants": [{"pitch": 1.0}, {"pitch": 1.2}]})",
                               errors);
    ASSERT_TRUE(errors.Empty());
    ASSERT_EQ(design.variants.size(), 2u);
    EXPECT_NE(synth::Render(design, 0), synth::Render(design, 1));
}

TEST(SoundSynth, BadValuesAreReportedAtTheirPaths) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {R"({"layers": [{"wave": "drum"}]})", "layers/0/wave: expected sine"},
        {R"({"layers": [{"frequency": -3}]})",
         "layers/0/frequency: expected a value in 1.0..20000.0"},
        {R"({"gain": 1.5, "layers": [{}]})", "gain: expected a value in 0.0..0.9"},
        {R"({"layers": []})", "layers: a sound needs at least one layer"},
        {R"({"layers": [{"decay": 3.0, "start": 2.0}]})", "layers/0: the layer ends after 4.0 s"},
        {R"({"layers": [{"filter": {"type": "comb"}}]})", "layers/0/filter/type: expected lowpass"},
        {R"({"layers": [{}], "variants": []})", "variants: leave variants out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::json::JsonErrors errors("s.json");
        Design(c.text, errors);
        ASSERT_FALSE(errors.Empty());
        EXPECT_NE(errors.Messages().front().find(c.message), std::string::npos)
            << errors.Messages().front();
    }
}

}  // namespace
