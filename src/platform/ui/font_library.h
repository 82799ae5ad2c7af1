// The UI's fonts through SDL_ttf (with HarfBuzz shaping): DejaVu Sans and
// DejaVu Sans Bold for body text, and the display face for titles, buttons
// and numbers (a heavy rounded sans; DejaVu Sans Bold stands in when it is
// not installed). Each face is opened once per pixel size and outline width
// and kept for the life of the process. Measures UTF-8 strings and draws
// them, plain or as an outline, into UI bitmaps. Main thread only. Opening a
// size costs about a millisecond, measuring a word a few microseconds.
#pragma once

#include "platform/math/vec.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace engine::ui {

class UiBitmap;

enum class FontFace : std::uint8_t { Regular = 0, Bold = 1, Display = 2 };

class FontLibrary final {
public:
    static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu/";
    // The display face, from the Debian package fonts-league-spartan.
    static constexpr const char* kDisplayFont =
        "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-ExtraBold.otf";

    // The process's library, on DejaVu from kDefaultFolder and kDisplayFont.
    static FontLibrary& Shared();
    explicit FontLibrary(std::string folder, std::string displayFont = kDisplayFont);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when the face could not be opened (text then draws nothing).
    bool Available(FontFace face, int pixelSize);
    // Whether the display face is its own font rather than the stand-in.
    bool HasDisplayFace();
    // Advance width of utf8 in pixels.
    int Measure(std::string_view utf8, FontFace face, int pixelSize);
    // Distance between baselines, and the part above the baseline.
    int LineHeight(FontFace face, int pixelSize);
    int Ascent(FontFace face, int pixelSize);
    // Draws utf8 with its top-left at (x, y) over what the bitmap holds. With
    // an outline of n pixels the stroke reaches n pixels past the glyphs on
    // every side (so up to (x - n, y - n)); draw it first, then the letters
    // at the same (x, y) over it.
    void Draw(UiBitmap& target, int x, int y, std::string_view utf8, FontFace face, int pixelSize,
              Color color, int outline = 0);

private:
    void* Font(FontFace face, int pixelSize, int outline = 0);

    std::string _folder;
    std::string _displayFont;
    int _displayState = -1;  // unknown, missing (0) or there (1)
    std::map<std::tuple<FontFace, int, int>, void*> _fonts;
    std::string _scratch;
};

}  // namespace engine::ui
