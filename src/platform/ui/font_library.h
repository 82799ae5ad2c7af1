// The UI's fonts: DejaVu Sans and DejaVu Sans Bold through SDL_ttf (with
// HarfBuzz shaping), opened once per pixel size and kept for the life of
// the process. Measures UTF-8 strings and draws them into UI bitmaps.
// Main thread only. Opening a size costs about a millisecond, measuring a
// word a few microseconds.
#pragma once

#include "platform/math/vec.h"

#include <map>
#include <string>
#include <string_view>

namespace engine::ui {

class UiBitmap;

class FontLibrary final {
public:
    static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu/";

    // The process's library, on DejaVu from kDefaultFolder.
    static FontLibrary& Shared();
    explicit FontLibrary(std::string folder);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when the fonts could not be opened (text then draws nothing).
    bool Available(bool bold, int pixelSize);
    // Advance width of utf8 in pixels.
    int Measure(std::string_view utf8, bool bold, int pixelSize);
    // Distance between baselines, and the part above the baseline.
    int LineHeight(bool bold, int pixelSize);
    int Ascent(bool bold, int pixelSize);
    // Draws utf8 with its top-left at (x, y) over what the bitmap holds.
    void Draw(UiBitmap& target, int x, int y, std::string_view utf8, bool bold, int pixelSize,
              Color color);

private:
    void* Font(bool bold, int pixelSize);

    std::string _folder;
    std::map<std::pair<bool, int>, void*> _fonts;
    std::string _scratch;
};

}  // namespace engine::ui
