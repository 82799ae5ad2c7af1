// Small clips for audio tests: a 1 kHz sample rate keeps a tenth of a second
// at 100 frames.
#pragma once

#include "platform/audio/audio_clip.h"

#include <memory>
#include <string>
#include <vector>

namespace audio_test {

inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name,
                                                     double seconds = 0.1) {
    const auto frames = static_cast<std::size_t>(seconds * 1000.0 + 0.5);
    std::vector<float> samples(frames, 0.25f);
    return engine::AudioClip::FromPcm(name, samples, 1, 1000).clip;
}

}  // namespace audio_test
