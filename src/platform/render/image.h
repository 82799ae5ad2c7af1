// A picture in memory: RGBA8 pixels, straight alpha, rows top to bottom with
// no padding between them. Images are what the loaders produce, what atlas
// pages are made of and what a frame read-back returns. 4 bytes a pixel.
#pragma once

#include "platform/math/vec.h"
#include "platform/render/render_result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One RGBA8 pixel (byte order r, g, b, a), the layout of vertex colours too.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c) {
        auto channel = [](float v) {
            return static_cast<std::uint8_t>(math::Clamp01(v) * 255.0f + 0.5f);
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h, Color32 fill = {0, 0, 0, 0});

    bool Empty() const { return width <= 0 || height <= 0; }
    Color32 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Copies src with its top-left corner at (x, y); the caller keeps it inside.
    void Blit(const Image& src, int x, int y);
};

// How to rasterise an image file. SVG is drawn at the asked size, so vector
// art stays crisp at any screen resolution; PNG is resampled (linear) only
// when a size other than its own is asked for.
struct ImageLoadOptions {
    int pixelHeight = 0;  // > 0: height in pixels, width keeps the aspect ratio
    float scale = 1.0f;   // used when pixelHeight is 0: natural size times scale
};

// Loads a PNG or SVG file (by its extension, else by its content) as RGBA8.
// Fails with a message naming the file and what SDL_image said.
RenderResult<Image> LoadImageFile(const std::string& path, const ImageLoadOptions& options = {});

// Saves RGBA8 pixels as a PNG file.
RenderStatus SaveImagePng(const Image& image, const std::string& path);

}  // namespace engine
