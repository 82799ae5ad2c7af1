// Saves what the backend has drawn this frame as a PNG: the scripted
// screenshots of test runs and the player's own. Read before Present (the
// frame is gone after it), so call it from a render overlay or between the
// render phase and presenting. Costs a full read-back of the frame.
#pragma once

#include "platform/render/render_backend.h"
#include "platform/render/render_result.h"

#include <string>

namespace engine {

RenderStatus SaveScreenshotPng(RenderBackend& backend, const std::string& path);

}  // namespace engine
