// The game's sound check: renders every sound of content/sounds exactly as
// the game synthesises it, measures each clip (length, peak, loudness with
// its manifest volume, clipping, loss on a small speaker) and mixes the
// busiest overlaps of a battle through the real mix chain; it can write every
// clip as a WAV file to listen to or draw. Used by the
// sound-check tool and its tests; rendering the whole bank takes well
// under a second.
#pragma once

#include "presentation/sound_bank.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct ClipFigures {
    std::string label;  // the enumerator, with #n for a later variant
    SoundGroup group = SoundGroup::Battle;
    float length = 0.0f;    // seconds
    float peak = 0.0f;      // dBFS, at its volume
    float loudness = 0.0f;  // gated RMS in dBFS, at its volume
    float loudest50ms = 0.0f;
    float highPassLoss = 0.0f;  // dB lost through a small speaker's high-pass
    float centroid = 0.0f;      // Hz, how bright it sounds
    std::size_t clipped = 0;
    float startJump = 0.0f;  // dBFS of the first sample
    float endLevel = 0.0f;   // dBFS peak of the last SoundCheckLimits::kEndSeconds
};

struct MixFigures {
    std::string name;
    float rawPeak = 0.0f;  // dBFS of the plain sum, as a mixer with no chain plays it
    std::size_t rawClipped = 0;
    float peak = 0.0f;  // dBFS through the master gain and the limiter
    std::size_t clipped = 0;
    float reduction = 0.0f;  // deepest gain reduction of the limiter, dB
};

struct SoundCheckReport {
    std::vector<ClipFigures> clips;
    std::vector<MixFigures> mixes;
    // Every broken limit, one line each; empty when the bank passes.
    std::vector<std::string> problems;
};

// The limits every sound of the game is held to.
struct SoundCheckLimits {
    static constexpr float kLoudnessBand = 2.0f;  // dB either side of the group's target
    static constexpr float kHighPassLoss = 10.0f;
    static constexpr float kLength = 2.0f;  // seconds
    // A tap's answer is over before the next tap: interface sounds are short,
    // except the win and loss stings that end a battle.
    static constexpr float kInterfaceLength = 0.5f;
    // The ends are quiet, so no sound starts or stops with a click.
    static constexpr float kEdgeLevel = -40.0f;  // dBFS
    static constexpr float kEndSeconds = 0.005f;
};

// Whether the interface sound of that label is a battle's closing sting,
// which may run longer than a tap's answer.
bool IsSting(const std::string& label);

// Renders and measures the bank under contentDir (the folder holding sounds/).
// With wavFolder set, also writes every clip there as "<label>.wav" (16-bit
// mono), as the game plays it (at its volume).
SoundCheckReport RunSoundCheck(const std::filesystem::path& contentDir,
                               const std::filesystem::path& wavFolder = {});
