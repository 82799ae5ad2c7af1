// Measurements of rendered sound, shared by the sound check, its tests and
// the loudness normaliser of the synthesiser. Loudness is gated RMS: the
// mean power of 10 ms blocks, counting only blocks within 20 dB of the
// loudest one (so a long quiet tail does not make a short hit read quiet),
// in dB relative to full scale. All functions are pure and cost one or two
// passes over the samples.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine::measure {

// Below this a block or a whole sound counts as silence.
inline constexpr float kSilence = -100.0f;
inline constexpr float kBlockSeconds = 0.010f;
inline constexpr float kGate = 20.0f;  // dB under the loudest block
// The lowest frequency a phone's speaker plays with any strength.
inline constexpr float kSmallSpeakerHz = 400.0f;

float Peak(std::span<const float> samples);
// dB relative to full scale of a linear level; kSilence for zero.
float Decibels(float level);
float FromDecibels(float db);
// Samples at or beyond full scale.
std::size_t ClippedSamples(std::span<const float> samples);
// Gated RMS loudness in dBFS of mono samples at rate.
float Loudness(std::span<const float> samples, int rate);
// Loudness of the loudest window of the given length, in dBFS.
float LoudestWindow(std::span<const float> samples, int rate, float seconds);
// The samples through a fourth-order Butterworth high-pass at cutoff.
std::vector<float> HighPass(std::span<const float> samples, int rate, float cutoff);
// Magnitudes of the bins 0..size/2 of a Blackman-Harris-windowed FFT over
// the first size samples (size a power of two; zero-padded when short).
// Bin k lies at k * rate / size Hz; the window's side lobes are 92 dB down.
std::vector<float> Spectrum(std::span<const float> samples, std::size_t size);
// Power-weighted mean frequency in Hz: where the sound's brightness sits.
float SpectralCentroid(std::span<const float> samples, int rate);
// How many dB of loudness the sound loses on a small speaker (through a
// high-pass at kSmallSpeakerHz); 0 for silence.
float HighPassLoss(std::span<const float> samples, int rate);

// What a speaker does at the ends of a sound: the first sample's level (a
// sound that starts away from zero jumps, and clicks), and the peak of its
// last `seconds` (a sound cut off before it has faded clicks as it stops),
// both in dBFS.
float StartJump(std::span<const float> samples);
float EndLevel(std::span<const float> samples, int rate, float seconds);

}  // namespace engine::measure
