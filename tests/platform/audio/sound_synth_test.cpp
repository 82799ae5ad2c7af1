// The synthesiser: descriptions are read with their problems reported by
// path, every sound of the game's bank is short, starts and ends in silence
// and never clips, sounds come out at the loudness asked for, saw and square
// notes carry no aliases, and variants differ while each renders the same
// every run.
#include "platform/audio/sound_synth.h"

#include "platform/audio/sound_measure.h"

#include "platform/storage/json_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

namespace synth = engine::synth;

// Writes sounds as JSON text, turns them into designs, renders those to PCM and measures the
// samples. Design fails the test on malformed JSON, while well-formed JSON with bad values is
// reported through the caller's errors, so tests look at errors before they render. Render takes
// the design, a variant index and the loudness to reach in dB. The test of the game's bank loads
// real files through LoadSoundFile instead, which reads and renders in one call.
synth::SoundDesign Design(const std::string& text, engine::json::JsonErrors& errors) {
    const auto parsed = engine::json::Parse(text);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return synth::ReadDesign(engine::json::JsonReader(parsed.value, errors));
}

// Takes the absolute value, so a negative swing counts like a positive one, and gives 0 for an
// empty buffer. A NaN sample is passed over, because std::max keeps the old peak when the
// comparison is false.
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
            const auto loaded =
                synth::LoadSoundFile(entry.path(), entry.path().stem().string(), -18.0f);
            ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
            ASSERT_FALSE(loaded.clips.empty());
            for (const auto& clip : loaded.clips) {
                SCOPED_TRACE(clip->Name());
                const auto& pcm = clip->Data();
                EXPECT_LE(clip->Length(), 2.0);
                // The small allowance covers float rounding when the gain lands right on the
                // limit.
                EXPECT_LE(Peak(pcm), synth::kMaxPeak + 1e-6f);
                // The edges must be exactly zero, since a jump from or to silence is heard as a
                // click.
                EXPECT_EQ(pcm.front(), 0.0f);
                EXPECT_EQ(pcm.back(), 0.0f);
            }
        }
    }
    // The count covers both folders and keeps the test from passing on empty ones. It has to
    // change whenever a sound is added or removed.
    EXPECT_EQ(files, 43);
}

TEST(SoundSynth, LoudnessIsTheOneAskedForMovedByTheTrimAndRenderingRepeatsExactly) {
    // Both designs share this text, so the trim is their sole difference. It has no outer braces,
    // which leaves room to put the trim in front.
    const char* layers = R"("layers": [
        {"wave": "noise", "attack": 0.01, "decay": 0.1, "filter": {"type": "lowpass", "cutoff": 800}},
        {"wave": "sine", "frequency": 300, "frequencyEnd": 150, "decay": 0.2, "gain": 2.0}])";
    engine::json::JsonErrors errors;
    const auto plain = Design(std::string("{") + layers + "}", errors);
    const auto trimmed = Design(std::string(R"({"trim": -3.5, )") + layers + "}", errors);
    ASSERT_TRUE(errors.Empty());
    const auto a = synth::Render(plain, 0, -20.0f);
    EXPECT_NEAR(engine::measure::Loudness(a, synth::kSampleRate), -20.0f, 0.01f);
    // The trim is added to the target: -20 + -3.5 = -23.5 dB.
    EXPECT_NEAR(engine::measure::Loudness(synth::Render(trimmed, 0, -20.0f), synth::kSampleRate),
                -23.5f, 0.01f);
    // One layer is noise, so exact equality holds only if the random sequence starts the same way
    // in each render.
    EXPECT_EQ(a, synth::Render(plain, 0, -20.0f));
    // 0.2 s of sound plus the short tail.
    EXPECT_NEAR(static_cast<double>(a.size()) / synth::kSampleRate, 0.21, 0.01);
}

TEST(SoundSynth, ASoundTooSpikyForItsLoudnessStopsAtThePeakLimit) {
    engine::json::JsonErrors errors;
    // A 6 ms burst carries the peak, followed by a long sine at a hundredth of the gain. Reaching
    // -3 dB would lift the burst over the peak limit, so the gain stops there and the loudness
    // stays below the target.
    const auto click = Design(R"({"layers": [{"wave": "noise", "attack": 0.002, "decay": 0.004},
        {"wave": "sine", "frequency": 50, "start": 0.3, "attack": 0.002, "decay": 0.5, "gain": 0.01}]})",
                              errors);
    ASSERT_TRUE(errors.Empty());
    const auto pcm = synth::Render(click, 0, -3.0f);
    EXPECT_NEAR(Peak(pcm), synth::kMaxPeak, 1e-6f);
    EXPECT_LT(engine::measure::Loudness(pcm, synth::kSampleRate), -6.0f);
}

// Strongest spectral line that is not a harmonic of the fundamental, in dB
// under the fundamental: what a naive saw or square folds back from above
// the Nyquist limit.
float WorstAlias(const std::vector<float>& pcm, float fundamental) {
    constexpr std::size_t kSize = 16384;
    // The first 2000 samples are skipped to get past the attack, whose changing level would spread
    // the lines. The buffer must be longer than that, and the min keeps the span inside it when
    // fewer than kSize samples remain.
    const auto bins = engine::measure::Spectrum(
        std::span(pcm).subspan(2000, std::min<std::size_t>(kSize, pcm.size() - 2000)), kSize);
    const float binHz = static_cast<float>(synth::kSampleRate) / kSize;
    float fundamentalLevel = 0.0f;
    float worst = 0.0f;
    // Bin 0 is the constant offset, not a tone, so the search starts at 1.
    for (std::size_t k = 1; k < bins.size(); ++k) {
        const float hz = static_cast<float>(k) * binHz;
        // For a 988 Hz note, 2470 Hz gives 2.5, half a harmonic or 494 Hz from the nearest
        // multiple, so it counts as an alias. 1976 Hz gives 2 and is left out.
        const float harmonic = hz / fundamental;
        // The fundamental seldom falls exactly on a bin, so its level is the strongest bin within
        // four of it.
        if (std::abs(hz - fundamental) < 4.0f * binHz) {
            fundamentalLevel = std::max(fundamentalLevel, bins[k]);
        }
        // Leave out the window's main lobe around every harmonic.
        if (std::abs(harmonic - std::round(harmonic)) * fundamental > 6.0f * binHz) {
            worst = std::max(worst, bins[k]);
        }
    }
    // Subtracting decibels compares the two levels as a ratio, so the note's own loudness cancels
    // out. A more negative result means weaker aliases.
    return engine::measure::Decibels(worst) - engine::measure::Decibels(fundamentalLevel);
}

TEST(SoundSynth, SawAndSquareNotesCarryNoAliases) {
    for (const char* wave : {"saw", "square"}) {
        for (float frequency : {988.0f, 1319.0f, 3100.0f}) {
            SCOPED_TRACE(std::string(wave) + " at " + std::to_string(frequency));
            engine::json::JsonErrors errors;
            // The half-second hold gives the spectrum a steady stretch of tone between the short
            // attack and decay.
            const auto note = Design(std::string(R"({"layers": [{"wave": ")") + wave +
                                         R"(", "frequency": )" + std::to_string(frequency) +
                                         R"(, "attack": 0.01, "hold": 0.5, "decay": 0.01}]})",
                                     errors);
            ASSERT_TRUE(errors.Empty());
            EXPECT_LT(WorstAlias(synth::Render(note, 0, -18.0f), frequency), -60.0f);
        }
    }
}

// The deepest notes a description can ask for: a 1 Hz saw at a quarter of
// its pitch, its vibrato swinging the frequency through zero.
TEST(SoundSynth, NotesUnderTheLowestHarmonicNoteRenderWhole) {
    for (const char* wave : {"saw", "square"}) {
        SCOPED_TRACE(wave);
        engine::json::JsonErrors errors;
        const auto deep = Design(std::string(R"({"layers": [{"wave": ")") + wave +
                                     R"(", "frequency": 1, "vibratoRate": 3, "vibratoDepth": 1,
                                        "decay": 0.3}], "variants": [{"pitch": 0.25}]})",
                                 errors);
        ASSERT_TRUE(errors.Empty());
        const auto pcm = synth::Render(deep, 0, -18.0f);
        // This check is needed beside the peak check, because Peak would pass over a NaN.
        EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](float s) { return std::isfinite(s); }));
        EXPECT_LE(Peak(pcm), synth::kMaxPeak + 1e-6f);
    }
}

TEST(SoundSynth, VariantsAreOwnClipsThatDiffer) {
    engine::json::JsonErrors errors;
    const auto design = Design(R"({"layers": [{"wave": "noise", "decay": 0.05}],
                                   "variants": [{"pitch": 1.0}, {"pitch": 1.2}]})",
                               errors);
    ASSERT_TRUE(errors.Empty());
    ASSERT_EQ(design.variants.size(), 2u);
    // The second argument picks the variant by its place in the list. Pitch is the one setting
    // that differs, so equal buffers would mean it was ignored.
    EXPECT_NE(synth::Render(design, 0, -18.0f), synth::Render(design, 1, -18.0f));
}

TEST(SoundSynth, BadValuesAreReportedAtTheirPaths) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Each text is well-formed JSON, as Design expects, and breaks one rule. The layer with start
    // 2.0 and decay 3.0, for example, runs to at least 5 s, past the 4 s limit.
    const Case cases[] = {
        {R"({"layers": [{"wave": "drum"}]})", "layers/0/wave: expected sine"},
        {R"({"layers": [{"frequency": -3}]})",
         "layers/0/frequency: expected a value in 1.0..20000.0"},
        {R"({"gain": 0.5, "layers": [{}]})", "gain: sounds are matched by loudness"},
        {R"({"trim": 9, "layers": [{}]})", "trim: expected a value in -6.0..6.0"},
        {R"({"layers": [{"attack": 0.001}]})", "layers/0/attack: an attack under 0.002 s clicks"},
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
        // The first message is the one compared, so the fault named in the table has to be
        // reported before anything else. Searching for a part leaves the rest of the wording free
        // to change.
        EXPECT_NE(errors.Messages().front().find(c.message), std::string::npos)
            << errors.Messages().front();
    }
}

}  // namespace
