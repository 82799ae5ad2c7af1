// Linear resampling of interleaved float PCM, used to play a clip at a pitch
// and at the output device's rate in one pass. step is how many source frames
// each output frame advances (pitch × source rate / output rate); the result
// holds floor((frames - 1) / step) + 1 frames. Costs one multiply-add per
// output sample; callers cache the result.
#pragma once

#include <span>
#include <vector>

namespace engine {

std::vector<float> ResampleLinear(std::span<const float> interleaved, int channels, double step);

}  // namespace engine
