/*
 * Turns raw PCM samples into shared clips. Both FromPcm overloads take the same path: CheckShape
 * refuses bad input, the samples are copied into a new float vector, and Make wraps that in a
 * clip. A refusal comes back as a null clip with a message naming it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

// Atomic, so clips made on different threads still draw distinct ids.
std::atomic<std::uint64_t> gNextClipId{1};

// Returns an empty string when the shape is good. Channels are checked first because the frame
// test divides by them: 5 samples in 2 channels leave 1 over and are refused.
std::string CheckShape(std::size_t sampleCount, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        return "a clip has 1 or 2 channels, not " + std::to_string(channels);
    }
    if (frequency < 1 || frequency > 384000) {
        return "sample rate " + std::to_string(frequency) + " Hz is out of range";
    }
    if (sampleCount == 0) {
        return "a clip needs samples";
    }
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        return "the samples do not fill whole frames of " + std::to_string(channels) + " channels";
    }
    return {};
}

AudioClipResult Make(std::string name, std::vector<float> data, int channels, int frequency) {
    AudioClipResult r;
    r.clip =
        std::make_shared<const AudioClip>(std::move(name), std::move(data), channels, frequency);
    return r;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : _name(std::move(name)),
      _data(std::move(data)),
      _channels(channels),
      _frequency(frequency),
      _id(gNextClipId.fetch_add(1)) {}

AudioClipResult AudioClip::FromPcm(std::string name, std::span<const std::int16_t> samples,
                                   int channels, int frequency) {
    if (std::string error = CheckShape(samples.size(), channels, frequency); !error.empty()) {
        return {nullptr, "Audio clip " + name + ": " + error};
    }
    std::vector<float> data(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just below 1.
    std::transform(samples.begin(), samples.end(), data.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return Make(std::move(name), std::move(data), channels, frequency);
}

AudioClipResult AudioClip::FromPcm(std::string name, std::span<const float> samples, int channels,
                                   int frequency) {
    if (std::string error = CheckShape(samples.size(), channels, frequency); !error.empty()) {
        return {nullptr, "Audio clip " + name + ": " + error};
    }
    // Synthesised sounds can overshoot; a non-number would poison the mix.
    std::vector<float> data(samples.size());
    // Finiteness is tested before clamping because std::clamp hands NaN back unchanged. 1.7
    // becomes 1, but infinity becomes silence.
    std::transform(samples.begin(), samples.end(), data.begin(),
                   [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
    return Make(std::move(name), std::move(data), channels, frequency);
}

}  // namespace engine
