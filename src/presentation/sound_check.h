// The game's sound check: renders every sound of content/sounds exactly as
// the game synthesises it, measures each clip (length, peak, loudness with
// its manifest volume, clipping, loss on a small speaker) and mixes the
// busiest overlaps of a battle through the real mix chain. Used by the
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
};

// Renders and measures the bank under contentDir (the folder holding sounds/).
SoundCheckReport RunSoundCheck(const std::filesystem::path& contentDir);
