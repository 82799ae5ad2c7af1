#include "platform/audio/sound_synth.h"

#include "platform/audio/sound_measure.h"
#include "platform/storage/file_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Fade applied to the very ends of a clip, whatever its envelopes do.
constexpr float kEdgeFade = 0.003f;
constexpr float kTail = 0.01f;

Wave ReadWave(const json::JsonReader& r) {
    const std::string name = r.AsString("sine");
    if (name == "sine")
        return Wave::Sine;
    if (name == "triangle")
        return Wave::Triangle;
    if (name == "square")
        return Wave::Square;
    if (name == "saw")
        return Wave::Saw;
    if (name == "noise")
        return Wave::Noise;
    r.Fail("expected sine, triangle, square, saw or noise");
    return Wave::Sine;
}

FilterType ReadFilterType(const json::JsonReader& r) {
    const std::string name = r.AsString("lowpass");
    if (name == "lowpass")
        return FilterType::LowPass;
    if (name == "highpass")
        return FilterType::HighPass;
    if (name == "bandpass")
        return FilterType::BandPass;
    r.Fail("expected lowpass, highpass or bandpass");
    return FilterType::None;
}

float Positive(const json::JsonReader& r, std::string_view key, float fallback, float min,
               float max) {
    const float v = r.Float(key, fallback);
    if (r.Has(key) && (v < min || v > max)) {
        r.Fail(key,
               "expected a value in " + json::FormatFloat(min) + ".." + json::FormatFloat(max));
        return fallback;
    }
    return v;
}

Layer ReadLayer(const json::JsonReader& r) {
    Layer l;
    if (!r.ExpectObject().Valid()) {
        return l;
    }
    if (r.Has("wave")) {
        l.wave = ReadWave(r.Member("wave"));
    }
    l.frequency = Positive(r, "frequency", l.frequency, 1.0f, 20000.0f);
    l.frequencyEnd = Positive(r, "frequencyEnd", l.frequency, 1.0f, 20000.0f);
    l.start = Positive(r, "start", 0.0f, 0.0f, kMaxLength);
    l.attack = Positive(r, "attack", l.attack, 0.0f, kMaxLength);
    if (l.attack < kMinAttack) {
        r.Fail("attack", "an attack under " + json::FormatFloat(kMinAttack) +
                             " s clicks; ask for at least that");
        l.attack = kMinAttack;
    }
    l.hold = Positive(r, "hold", l.hold, 0.0f, kMaxLength);
    l.decay = Positive(r, "decay", l.decay, 0.0f, kMaxLength);
    l.curve = Positive(r, "curve", l.curve, 0.1f, 10.0f);
    l.gain = Positive(r, "gain", l.gain, 0.0f, 4.0f);
    l.vibratoRate = Positive(r, "vibratoRate", 0.0f, 0.0f, 100.0f);
    l.vibratoDepth = Positive(r, "vibratoDepth", 0.0f, 0.0f, 1.0f);
    l.drive = Positive(r, "drive", 0.0f, 0.0f, 20.0f);
    if (r.Has("filter")) {
        const json::JsonReader f = r.Object("filter");
        if (f.Valid()) {
            l.filter.type = ReadFilterType(f.Member("type"));
            l.filter.cutoff = Positive(f, "cutoff", l.filter.cutoff, 10.0f, 20000.0f);
            l.filter.cutoffEnd = Positive(f, "cutoffEnd", l.filter.cutoff, 10.0f, 20000.0f);
            l.filter.resonance = Positive(f, "resonance", l.filter.resonance, 0.3f, 20.0f);
        }
    }
    if (l.End() > kMaxLength) {
        r.Fail("the layer ends after " + json::FormatFloat(kMaxLength) + " s");
    }
    return l;
}

// Exponential glide from a to b as t goes 0..1; the ear hears pitch in ratios.
float Glide(float a, float b, float t) {
    return a * std::pow(b / a, t);
}

float Envelope(const Layer& l, float t) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < l.attack) {
        return t / l.attack;
    }
    t -= l.attack;
    if (t < l.hold) {
        return 1.0f;
    }
    t -= l.hold;
    if (t >= l.decay || l.decay <= 0.0f) {
        return 0.0f;
    }
    return std::pow(1.0f - t / l.decay, l.curve);
}

// xorshift32: the noise of a variant is the same on every run and platform.
struct Noise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Topology-preserving state-variable filter: stays stable while its cutoff
// sweeps every sample.
struct StateVariableFilter {
    float ic1 = 0.0f;
    float ic2 = 0.0f;
    float Process(FilterType type, float in, float cutoff, float q) {
        const float nyquistSafe = std::min(cutoff, 0.45f * static_cast<float>(kSampleRate));
        const float g = static_cast<float>(
            std::tan(std::numbers::pi * nyquistSafe / static_cast<double>(kSampleRate)));
        const float k = 1.0f / q;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = in - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (type) {
            case FilterType::LowPass:
                return v2;
            case FilterType::HighPass:
                return in - k * v1 - v2;
            case FilterType::BandPass:
                return v1;
            case FilterType::None:
                break;
        }
        return in;
    }
};

// Harmonics fade out between these two frequencies, so a sweeping note
// gains and loses its top harmonics smoothly and none reaches the Nyquist
// limit (where it would fold back as an alias).
constexpr double kHarmonicsFull = 0.40 * kSampleRate;
constexpr double kHarmonicsNone = 0.45 * kSampleRate;
// Notes under this (a deep pitch variant, the trough of a deep vibrato)
// keep the harmonics they would have here, which bounds the work.
constexpr double kLowestHarmonicNote = 10.0;

// A phase as a point on the unit circle; rotating by another adds them.
struct Rotor {
    double re;
    double im;
    Rotor operator*(const Rotor& o) const { return {re * o.re - im * o.im, re * o.im + im * o.re}; }
};

// Sum of sin(2 pi n p) / n over harmonics n = 1, 1 + step, 1 + 2 step, ...
// that lie under the limit at this frequency. Each harmonic's phase comes
// from one four harmonics down by one rotation (four chains, so they do
// not wait on one another), so a sample costs one sine, one cosine and a
// few multiplies per harmonic. Rejected: a polynomial band-limited step
// (cheap, but its aliases near the top sit only some 36 dB under a high
// note) and wavetables (a table per octave per wave).
double HarmonicSum(double p, double note, int step) {
    constexpr int kChains = 4;
    const double frequency = std::max(note, kLowestHarmonicNote);
    // 1 / n for every harmonic the lowest note can have: a division per
    // harmonic would cost more than the rest of the sum.
    static const std::vector<double> reciprocals = [] {
        std::vector<double> r(static_cast<std::size_t>(kHarmonicsNone / kLowestHarmonicNote) +
                              kChains * 2 + 2);
        for (std::size_t n = 1; n < r.size(); ++n) {
            r[n] = 1.0 / static_cast<double>(n);
        }
        return r;
    }();
    const double angle = kTwoPi * p;
    const Rotor first{std::cos(angle), std::sin(angle)};
    const Rotor stride = step == 1 ? first : first * first;
    Rotor z[kChains] = {first, first * stride, first * stride * stride,
                        first * stride * stride * stride};
    const Rotor jump = (stride * stride) * (stride * stride);
    const int full = static_cast<int>(kHarmonicsFull / frequency);
    const int last = static_cast<int>(kHarmonicsNone / frequency);
    const double taper = 1.0 / (kHarmonicsNone - kHarmonicsFull);
    double sum[kChains] = {};
    int n = 1;
    // Whole harmonics first, four chains at a time, then the fading top.
    for (; n + (kChains - 1) * step <= full; n += kChains * step) {
        for (int c = 0; c < kChains; ++c) {
            sum[c] += z[c].im * reciprocals[static_cast<std::size_t>(n + c * step)];
            z[c] = z[c] * jump;
        }
    }
    for (; n <= last; n += kChains * step) {
        for (int c = 0; c < kChains; ++c) {
            const int harmonic = n + c * step;
            const double f = harmonic * frequency;
            const double weight =
                f <= kHarmonicsFull ? 1.0 : std::max(0.0, (kHarmonicsNone - f) * taper);
            sum[c] += weight * z[c].im * reciprocals[static_cast<std::size_t>(harmonic)];
            z[c] = z[c] * jump;
        }
    }
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

float Oscillator(Wave wave, double phase, double frequency, Noise& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Square:
            // +1 for the first half of the cycle, -1 for the second.
            return static_cast<float>(4.0 / std::numbers::pi * HarmonicSum(p, frequency, 2));
        case Wave::Saw:
            // Rising from -1 to +1 over the cycle.
            return static_cast<float>(-2.0 / std::numbers::pi * HarmonicSum(p, frequency, 1));
        case Wave::Noise:
            return noise.Next();
    }
    return 0.0f;
}

void RenderLayer(const Layer& l, const Variant& v, std::uint32_t seed, std::vector<float>& out) {
    const std::size_t first = static_cast<std::size_t>(l.start * kSampleRate);
    const float length = l.attack + l.hold + l.decay;
    const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
    Noise noise{seed == 0 ? 0x9e3779b9u : seed};
    StateVariableFilter filter;
    double phase = 0.0;
    const float drive = l.drive;
    const float driveNorm = drive > 0.0f ? std::tanh(drive) : 1.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
        const float x = length > 0.0f ? t / length : 0.0f;
        float freq = Glide(l.frequency, l.frequencyEnd, x) * v.pitch;
        if (l.vibratoDepth > 0.0f) {
            freq *=
                1.0f + l.vibratoDepth * static_cast<float>(std::sin(kTwoPi * l.vibratoRate * t));
        }
        float s = Oscillator(l.wave, phase, freq, noise);
        phase += static_cast<double>(freq) / kSampleRate;
        if (l.filter.type != FilterType::None) {
            const float cutoff = Glide(l.filter.cutoff, l.filter.cutoffEnd, x) * v.pitch;
            s = filter.Process(l.filter.type, s, cutoff, l.filter.resonance);
        }
        if (drive > 0.0f) {
            s = std::tanh(drive * s) / driveNorm;
        }
        out[first + i] += s * Envelope(l, t) * l.gain;
    }
}

}  // namespace

SoundDesign ReadDesign(const json::JsonReader& reader) {
    SoundDesign d;
    const json::JsonReader r = reader.ExpectObject();
    if (!r.Valid()) {
        return d;
    }
    if (r.Has("gain")) {
        r.Fail("gain", "sounds are matched by loudness now; move one with trim (dB)");
    }
    d.trim = Positive(r, "trim", 0.0f, -kMaxTrim, kMaxTrim);
    r.Array("layers").ForEachElement(
        [&](const json::JsonReader& layer) { d.layers.push_back(ReadLayer(layer)); });
    if (r.Has("layers") && d.layers.empty()) {
        r.Fail("layers", "a sound needs at least one layer");
    }
    if (r.Has("variants")) {
        std::uint32_t nextSeed = 1;
        r.Array("variants").ForEachElement([&](const json::JsonReader& v) {
            Variant variant;
            if (v.ExpectObject().Valid()) {
                variant.pitch = Positive(v, "pitch", 1.0f, 0.25f, 4.0f);
                variant.seed =
                    static_cast<std::uint32_t>(v.Int("seed", static_cast<int>(nextSeed * 7919u)));
            }
            ++nextSeed;
            d.variants.push_back(variant);
        });
        if (d.variants.empty()) {
            r.Fail("variants", "leave variants out rather than empty");
        }
    }
    if (d.variants.empty()) {
        d.variants.push_back(Variant{});
    }
    return d;
}

std::vector<float> Render(const SoundDesign& design, std::size_t variant, float loudness) {
    float end = 0.0f;
    for (const Layer& l : design.layers) {
        end = std::max(end, l.End());
    }
    const std::size_t frames = static_cast<std::size_t>((end + kTail) * kSampleRate) + 1;
    std::vector<float> out(frames, 0.0f);
    const Variant& v = design.variants.at(std::min(variant, design.variants.size() - 1));
    std::uint32_t layerSeed = v.seed;
    for (const Layer& l : design.layers) {
        layerSeed = layerSeed * 1664525u + 1013904223u;
        RenderLayer(l, v, layerSeed, out);
    }

    // Remove any DC offset (a lopsided wave would thump), then fade the very
    // ends so the first and last samples are exact silence.
    double mean = 0.0;
    for (float s : out) {
        mean += s;
    }
    mean /= static_cast<double>(out.size());
    const std::size_t fade =
        std::min(out.size() / 2, static_cast<std::size_t>(kEdgeFade * kSampleRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] -= static_cast<float>(mean);
    }
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= w;
        out[out.size() - 1 - i] *= w;
    }

    const float peak = measure::Peak(out);
    if (peak > 0.0f) {
        const float measured = measure::Loudness(out, kSampleRate);
        const float scale =
            std::min(measure::FromDecibels(loudness + design.trim - measured), kMaxPeak / peak);
        for (float& s : out) {
            s *= scale;
        }
    }
    return out;
}

SoundFileResult LoadSoundFile(const std::filesystem::path& file, const std::string& name,
                              float loudness) {
    SoundFileResult result;
    json::JsonErrors errors(file.string());
    const ReadResult read = DefaultFileSystem()->ReadFile(file);
    if (!read.ok) {
        errors.Add(read.error);
        result.errors = errors.Messages();
        return result;
    }
    const json::ParseResult parsed = json::Parse(read.text);
    if (!parsed.ok) {
        errors.Add(parsed.error);
        result.errors = errors.Messages();
        return result;
    }
    const json::JsonReader reader(parsed.value, errors);
    const SoundDesign design = ReadDesign(reader);
    if (!errors.Empty()) {
        result.errors = errors.Messages();
        return result;
    }
    for (std::size_t i = 0; i < design.variants.size(); ++i) {
        const std::vector<float> pcm = Render(design, i, loudness);
        std::string clipName = i == 0 ? name : name + "#" + std::to_string(i);
        AudioClipResult clip = AudioClip::FromPcm(std::move(clipName), pcm, 1, kSampleRate);
        if (clip.clip == nullptr) {
            result.errors.push_back(file.string() + ": " + clip.error);
            continue;
        }
        result.clips.push_back(std::move(clip.clip));
    }
    return result;
}

}  // namespace engine::synth
