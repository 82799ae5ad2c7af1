// The game's sound synthesiser: turns a small JSON description of layered
// oscillators and noise (pitch sweeps, envelopes, filters, soft drive) into
// mono PCM at load, so the repository holds text instead of audio files.
// A description may list variants (the same design at another pitch, with
// other noise), each rendered into a clip of its own. Every clip is
// normalised to a loudness (gated RMS, sound_measure.h) moved by the
// design's trim, never peaks above kMaxPeak, starts and ends at silence and
// has no DC offset, so nothing clicks or clips. Saw and square waves are
// summed from their harmonics below the Nyquist limit, so a high note
// carries no aliases. Costs a few milliseconds a clip at load; nothing at
// play time.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/storage/json_reader.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 44100;
// Highest peak a clip may reach; a design too spiky to reach its loudness
// under it stays quieter (and the sound check says so).
inline constexpr float kMaxPeak = 0.9f;
// How far a design's trim may move it from its group's loudness, in dB.
inline constexpr float kMaxTrim = 6.0f;
// Longest sound accepted; the game's sounds are short effects.
inline constexpr float kMaxLength = 4.0f;

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise };
enum class FilterType : std::uint8_t { None, LowPass, HighPass, BandPass };

struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;    // Hz at the layer's start
    float cutoffEnd = 0.0f;    // Hz at its end; 0 keeps cutoff
    float resonance = 0.707f;  // Q
};

// One voice of the sound: a wave with a pitch sweep, shaped by an envelope.
struct Layer {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;   // Hz at the start (for noise: ignored)
    float frequencyEnd = 0.0f;  // Hz at the end, swept exponentially; 0 keeps frequency
    float start = 0.0f;         // seconds from the sound's start
    float attack = 0.005f;      // seconds rising from silence (at least kMinAttack)
    float hold = 0.0f;          // seconds at full level
    float decay = 0.1f;         // seconds falling to silence
    float curve = 2.0f;         // decay shape: level = (1 - x)^curve
    float gain = 1.0f;          // relative to the other layers
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float drive = 0.0f;         // soft saturation; 0 is clean
    Filter filter;

    float End() const { return start + attack + hold + decay; }
};

struct Variant {
    float pitch = 1.0f;  // scales every frequency and cutoff
    std::uint32_t seed = 1;
};

struct SoundDesign {
    float trim = 0.0f;  // dB louder (or softer) than the loudness asked for
    std::vector<Layer> layers;
    std::vector<Variant> variants;  // at least one
};

// Shorter attacks click; a description asking for less is reported.
inline constexpr float kMinAttack = 0.002f;

// Reads a description; problems go to the reader's errors with their paths.
SoundDesign ReadDesign(const json::JsonReader& reader);

// Mono samples of one variant at kSampleRate, normalised to loudness (dBFS)
// plus the design's trim.
std::vector<float> Render(const SoundDesign& design, std::size_t variant, float loudness);

struct SoundFileResult {
    // One clip per variant, named name, name#1, name#2, ...
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::vector<std::string> errors;  // "<file>: at <path>: <problem>"
};

// Reads and renders a description file at loudness (dBFS).
SoundFileResult LoadSoundFile(const std::filesystem::path& file, const std::string& name,
                              float loudness);

}  // namespace engine::synth
