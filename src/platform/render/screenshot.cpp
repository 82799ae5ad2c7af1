#include "platform/render/screenshot.h"

#include "platform/render/image.h"

namespace engine {

RenderStatus SaveScreenshotPng(RenderBackend& backend, const std::string& path) {
    RenderResult<Image> frame = backend.ReadPixels();
    if (!frame) {
        return RenderStatus::Failure("screenshot '" + path + "': " + frame.Error());
    }
    // A frame is opaque on screen whatever alpha the renderer left in it.
    Image& image = frame.Value();
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255;
    }
    return SaveImagePng(image, path);
}

}  // namespace engine
