/*
 * Reduces sample buffers to single figures along two paths. Level measures work on amplitudes or
 * on mean squares: Loudness gates the block powers, and HighPassLoss compares it before and after
 * filtering. Frequency measures go through Spectrum, which windows the samples and hands them to
 * Fft; SpectralCentroid picks the size and averages the bins. Amplitudes become decibels with a
 * factor of 20, powers with 10, so the two conversions must not be swapped.
 */
#include "platform/audio/sound_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace engine::measure {

namespace {

std::vector<double> BlockPowers(std::span<const float> samples, int rate) {
    // At 44100 Hz a block is 441 samples; the minimum of 1 keeps the loop moving at very low
    // rates.
    const std::size_t block = std::max<std::size_t>(
        1, static_cast<std::size_t>(kBlockSeconds * static_cast<float>(rate)));
    std::vector<double> powers;
    for (std::size_t first = 0; first < samples.size(); first += block) {
        const std::size_t last = std::min(samples.size(), first + block);
        double sum = 0.0;
        for (std::size_t i = first; i < last; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        // The last block may be short, so it is averaged over its own length and does not read too
        // quiet.
        powers.push_back(sum / static_cast<double>(last - first));
    }
    return powers;
}

// Powers between 1e-12 and 1e-10 give -120 to -100 dB, below kSilence, so callers test with <= and
// not for equality.
float PowerDecibels(double power) {
    return power > 1e-12 ? static_cast<float>(10.0 * std::log10(power)) : kSilence;
}

// Direct-form biquad high-pass (the usual bilinear design) with quality q.
struct HighPassStage {
    double b0, b1, b2, a1, a2;
    // The last two inputs and outputs: a stage carries state, so it serves one signal, fed in
    // order.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    HighPassStage(double cutoff, double rate, double q) {
        const double w = 2.0 * std::numbers::pi * cutoff / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cw = std::cos(w);
        const double a0 = 1.0 + alpha;
        // Dividing by a0 here spares Process the division. The three b values add up to zero, so a
        // constant offset dies away.
        b0 = (1.0 + cw) / 2.0 / a0;
        b1 = -(1.0 + cw) / a0;
        b2 = b0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// In-place iterative radix-2 transform; data.size() is a power of two.
void Fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    // Puts the samples in bit-reversed order, with j as i's mirror: for n = 8, index 1 swaps with
    // 4 and 3 with 6. The test i < j swaps each pair once, since a second swap would undo it.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(data[i], data[j]);
        }
    }
    // Merges neighbouring transforms of half the length into one, doubling until the whole buffer
    // is covered; w turns by one step for each k.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t first = 0; first < n; first += length) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> a = data[first + k];
                const std::complex<double> b = data[first + k + length / 2] * w;
                data[first + k] = a + b;
                data[first + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

}  // namespace

std::vector<float> Spectrum(std::span<const float> samples, std::size_t size) {
    std::vector<std::complex<double>> data(size);
    // The window spans size - 1 steps, so size has to be at least 2.
    const double last = static_cast<double>(size - 1);
    for (std::size_t i = 0; i < size && i < samples.size(); ++i) {
        const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / last;
        const double window = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2.0 * x) -
                              0.01168 * std::cos(3.0 * x);
        data[i] = samples[i] * window;
    }
    Fft(data);
    // Real input makes the upper half a mirror of the lower, so a size of 1024 needs only 513
    // bins.
    std::vector<float> magnitudes(size / 2 + 1);
    for (std::size_t k = 0; k < magnitudes.size(); ++k) {
        magnitudes[k] = static_cast<float>(std::abs(data[k]));
    }
    return magnitudes;
}

float SpectralCentroid(std::span<const float> samples, int rate) {
    std::size_t size = 1024;
    // Rounds up to a power of two that holds the whole sound: 3000 samples use 4096.
    while (size < samples.size()) {
        size <<= 1;
    }
    const std::vector<float> magnitudes = Spectrum(samples, size);
    double weighted = 0.0;
    double total = 0.0;
    // Bin 0 is left out, because a constant offset would pull the mean towards 0 Hz.
    for (std::size_t k = 1; k < magnitudes.size(); ++k) {
        const double power = static_cast<double>(magnitudes[k]) * magnitudes[k];
        weighted += power * static_cast<double>(k) * rate / static_cast<double>(size);
        total += power;
    }
    return total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float StartJump(std::span<const float> samples) {
    return samples.empty() ? kSilence : Decibels(std::abs(samples.front()));
}

float EndLevel(std::span<const float> samples, int rate, float seconds) {
    // Takes at least one sample and at most the whole sound; an empty sound has peak 0 and so
    // gives kSilence.
    const auto n =
        std::min(samples.size(),
                 static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(rate))));
    return Decibels(Peak(samples.subspan(samples.size() - n)));
}

float Decibels(float level) {
    // The limit 1e-5 is -100 dB, so the scale runs down to kSilence without a jump.
    return level > 1e-5f ? 20.0f * std::log10(level) : kSilence;
}

float FromDecibels(float db) {
    return std::pow(10.0f, db / 20.0f);
}

std::size_t ClippedSamples(std::span<const float> samples) {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) >= 1.0f; }));
}

float Loudness(std::span<const float> samples, int rate) {
    const std::vector<double> powers = BlockPowers(samples, rate);
    if (powers.empty()) {
        return kSilence;
    }
    const double loudest = *std::max_element(powers.begin(), powers.end());
    // 20 dB is a factor of 100 in power. Block powers 0.25, 0.09 and 0.001 put the gate at 0.0025;
    // the third drops out, and the mean 0.17 reads about -7.7 dB.
    const double gate = loudest * std::pow(10.0, -kGate / 10.0);
    double sum = 0.0;
    int counted = 0;
    for (double p : powers) {
        if (p >= gate) {
            sum += p;
            ++counted;
        }
    }
    return counted > 0 ? PowerDecibels(sum / counted) : kSilence;
}

float LoudestWindow(std::span<const float> samples, int rate, float seconds) {
    const std::size_t window = std::clamp<std::size_t>(
        static_cast<std::size_t>(seconds * static_cast<float>(rate)), 1, samples.size());
    if (samples.empty()) {
        return kSilence;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    double best = sum;
    // Adds the sample that enters and drops the one that leaves, so the cost does not grow with
    // the window. Samples 0, 1, 1, 0 with a window of 2 give sums 1, 2, 1; the best, 2, averages
    // to 1, or 0 dB.
    for (std::size_t i = window; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        best = std::max(best, sum);
    }
    return PowerDecibels(best / static_cast<double>(window));
}

std::vector<float> HighPass(std::span<const float> samples, int rate, float cutoff) {
    // Two stages with the qualities of a fourth-order Butterworth response.
    HighPassStage first(cutoff, rate, 0.54119610);
    HighPassStage second(cutoff, rate, 1.30656296);
    std::vector<float> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The stages run in series, each with its own history, starting from silence.
        out[i] = static_cast<float>(second.Process(first.Process(samples[i])));
    }
    return out;
}

float HighPassLoss(std::span<const float> samples, int rate) {
    const float full = Loudness(samples, rate);
    if (full <= kSilence) {
        return 0.0f;
    }
    const std::vector<float> filtered = HighPass(samples, rate, kSmallSpeakerHz);
    // The filtered level is floored at kSilence, so a sound at -30 dB that vanishes entirely reads
    // as a loss of 70 dB.
    return full - std::max(kSilence, Loudness(filtered, rate));
}

}  // namespace engine::measure
