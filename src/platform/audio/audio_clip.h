// A sound the game can play: PCM samples in memory with a name, a channel
// count (mono or stereo) and a sample rate. Samples are kept as interleaved
// floats in -1..1 whatever they were made from; clips are shared (a library,
// sources and playing voices hold them) and never change once made.
// Memory: 4 bytes per sample per channel (one second of stereo 44.1 kHz: 345 KiB).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

struct AudioClipResult {
    std::shared_ptr<const AudioClip> clip;  // null on failure
    std::string error;
};

class AudioClip final {
public:
    // Interleaved samples (left, right, left, ... for stereo). Fails on a
    // channel count other than 1 or 2, a rate outside 1..384000 Hz, no
    // samples, or a sample count that does not fill whole frames.
    static AudioClipResult FromPcm(std::string name, std::span<const std::int16_t> samples,
                                   int channels, int frequency);
    static AudioClipResult FromPcm(std::string name, std::span<const float> samples, int channels,
                                   int frequency);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    // Samples per second of each channel.
    int Frequency() const { return _frequency; }
    // Frames: samples of each channel.
    std::size_t Samples() const { return _data.size() / static_cast<std::size_t>(_channels); }
    // Seconds at pitch 1.
    double Length() const {
        return static_cast<double>(Samples()) / static_cast<double>(_frequency);
    }
    const std::vector<float>& Data() const { return _data; }
    // Unique for the life of the program; caches key on it, never on the name.
    std::uint64_t Id() const { return _id; }

    AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

private:
    std::string _name;
    std::vector<float> _data;
    int _channels;
    int _frequency;
    std::uint64_t _id;
};

}  // namespace engine
