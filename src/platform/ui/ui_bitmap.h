// An RGBA8 picture the UI made itself (rendered text, built-in rounded
// panels, icons rasterised from SVG), kept in memory and uploaded to the
// render backend by the UI's drawing adapter when first drawn or changed.
// Owned by whoever made it (a Text, the sprite set); the adapter's texture
// is released when the bitmap dies.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

class UiBitmap final {
public:
    UiBitmap(int width, int height)
        : _width(width),
          _height(height),
          _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}
    ~UiBitmap() {
        if (_release) {
            _release();
        }
    }
    UiBitmap(const UiBitmap&) = delete;
    UiBitmap& operator=(const UiBitmap&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Rows top-down, straight alpha.
    std::uint8_t* Pixels() { return _pixels.data(); }
    const std::uint8_t* Pixels() const { return _pixels.data(); }
    // Call after changing the pixels so the uploaded copy is refreshed.
    void MarkChanged() { ++_version; }
    std::uint64_t Version() const { return _version; }

    // Backend copy, managed by the drawing adapter only.
    struct Upload {
        std::uint32_t texture = 0;
        std::uint64_t version = 0;
    };
    Upload& BackendUpload() const { return _upload; }
    void SetRelease(std::function<void()> release) const { _release = std::move(release); }

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    mutable Upload _upload;
    mutable std::function<void()> _release;
};

}  // namespace engine::ui
