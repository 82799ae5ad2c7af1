/*
 * Turns UTF-8 text into widths, line metrics and pixels. Each of these requests gets its font from
 * Font(), which opens a face on first use and caches the handle by face, size and outline. Measure
 * and Draw pass SDL_ttf a copy of the text held in the shared _scratch string. Draw then blends
 * the rendered coverage map into the bitmap itself, pixel by pixel.
 */
#include "platform/ui/font_library.h"

#include "platform/core/log.h"
#include "platform/ui/ui_bitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine::ui {

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library(kDefaultFolder);
    return library;
}

FontLibrary::FontLibrary(std::string folder, std::string displayFont)
    : _folder(std::move(folder)), _displayFont(std::move(displayFont)) {
    // Font() appends bare file names to the folder, so it must end in a slash. An empty folder
    // stays empty, which makes those names relative to the working directory.
    if (!_folder.empty() && _folder.back() != '/') {
        _folder += '/';
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : _fonts) {
        if (font != nullptr) {
            TTF_CloseFont(static_cast<TTF_Font*>(font));
        }
    }
}

void* FontLibrary::Font(FontFace face, int pixelSize, int outline) {
    // Clamped before the key is built, so sizes 0 and -5 share the entry for 1 instead of opening
    // the font again.
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    auto key = std::make_tuple(face, pixelSize, outline);
    auto it = _fonts.find(key);
    // A cached null is returned too, so a font that failed to open is neither tried nor logged
    // again.
    if (it != _fonts.end()) {
        return it->second;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log().error("UI: fonts unavailable: {}", TTF_GetError());
        _fonts[key] = nullptr;
        return nullptr;
    }
    const std::string bold = _folder + "DejaVuSans-Bold.ttf";
    // Bold and Display both start from the bold file; Display moves on to its own file only if the
    // probe found it.
    std::string file = face == FontFace::Regular ? _folder + "DejaVuSans.ttf" : bold;
    if (face == FontFace::Display && HasDisplayFace()) {
        file = _displayFont;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        Log().error("UI: cannot open font {}: {}", file, TTF_GetError());
    } else if (outline > 0) {
        // The outline is a setting of the open handle, which is why it is part of the key: on a
        // shared handle it would thicken plain text as well.
        TTF_SetFontOutline(font, outline);
    }
    _fonts[key] = font;
    return font;
}

bool FontLibrary::HasDisplayFace() {
    if (_displayState < 0) {
        // Probed once: a missing package falls back after one warning.
        SDL_RWops* file =
            _displayFont.empty() ? nullptr : SDL_RWFromFile(_displayFont.c_str(), "rb");
        if (file == nullptr) {
            Log().warn("UI: display font {} missing, titles use DejaVu Sans Bold", _displayFont);
        } else {
            SDL_RWclose(file);
        }
        _displayState = file != nullptr ? 1 : 0;
    }
    return _displayState == 1;
}

bool FontLibrary::Available(FontFace face, int pixelSize) {
    // The font opened by this check stays cached, so a later plain draw at the same size finds it
    // ready.
    return Font(face, pixelSize) != nullptr;
}

int FontLibrary::Measure(std::string_view utf8, FontFace face, int pixelSize) {
    auto* font = static_cast<TTF_Font*>(Font(face, pixelSize));
    if (font == nullptr || utf8.empty()) {
        return 0;
    }
    // SDL_ttf sizes a string of spaces alone as empty; use the advance.
    if (utf8.find_first_not_of(' ') == std::string_view::npos) {
        int minx, maxx, miny, maxy, advance = 0;
        if (TTF_GlyphMetrics32(font, ' ', &minx, &maxx, &miny, &maxy, &advance) != 0) {
            return 0;
        }
        // The text holds nothing but one-byte spaces here, so its byte count is its character
        // count: three spaces with an advance of 5 give 15.
        return advance * static_cast<int>(utf8.size());
    }
    // SDL_ttf needs a terminating null, which a string_view does not promise. Reusing the member
    // saves an allocation on most calls.
    _scratch.assign(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, _scratch.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

int FontLibrary::LineHeight(FontFace face, int pixelSize) {
    auto* font = static_cast<TTF_Font*>(Font(face, pixelSize));
    // Without a font the requested size stands in, as passed and not clamped.
    return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

int FontLibrary::Ascent(FontFace face, int pixelSize) {
    auto* font = static_cast<TTF_Font*>(Font(face, pixelSize));
    return font != nullptr ? TTF_FontAscent(font) : pixelSize;
}

void FontLibrary::Draw(UiBitmap& target, int x, int y, std::string_view utf8, FontFace face,
                       int pixelSize, Color color, int outline) {
    auto* font = static_cast<TTF_Font*>(Font(face, pixelSize, outline));
    if (font == nullptr || utf8.empty()) {
        return;
    }
    // An outlined face renders its glyphs grown by the outline on each side.
    x -= outline;
    y -= outline;
    // Shaded, not Blended: SDL_ttf 2.20's blended path cuts the ink of
    // some glyphs ("y", "s" lose their right half). White on black gives
    // an 8-bit coverage map; we colour it ourselves.
    _scratch.assign(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(
        font, _scratch.c_str(), SDL_Color{255, 255, 255, 255}, SDL_Color{0, 0, 0, 255});
    if (surface == nullptr) {
        return;
    }
    // The loop below reads one byte per pixel as a palette index, so a surface of another format
    // is dropped.
    if (surface->format->BytesPerPixel != 1 || surface->format->palette == nullptr) {
        SDL_FreeSurface(surface);
        return;
    }
    const SDL_Palette* palette = surface->format->palette;
    auto channel = [](float v) {
        return static_cast<float>(std::lround(math::Clamp01(v) * 255.0f));
    };
    const float cr = channel(color.r), cg = channel(color.g), cb = channel(color.b);
    SDL_LockSurface(surface);
    const int w = target.Width();
    const int h = target.Height();
    const float alpha = math::Clamp01(color.a);
    for (int sy = 0; sy < surface->h; ++sy) {
        const int ty = y + sy;
        // Clipping is done per row and per pixel, so text may start at negative coordinates or run
        // past the far edges.
        if (ty < 0 || ty >= h) {
            continue;
        }
        const auto* src = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(sy) * surface->pitch;
        std::uint8_t* dst =
            target.Pixels() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) * 4;
        for (int sx = 0; sx < surface->w; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= w) {
                continue;
            }
            const std::uint8_t index = src[sx];
            // The palette runs from black to white, so its red channel alone gives the coverage.
            const float coverage = index < palette->ncolors
                                       ? static_cast<float>(palette->colors[index].r) / 255.0f
                                       : 0.0f;
            // Straight-alpha "over": glyph edges of neighbouring runs blend.
            const float sa = coverage * alpha;
            // Skipping empty pixels also keeps oa above zero for the division below.
            if (sa <= 0.0f) {
                continue;
            }
            std::uint8_t* d = dst + tx * 4;
            const float da = static_cast<float>(d[3]) / 255.0f;
            // White at sa 0.5 over opaque black: oa is 0.5 + 1 × 0.5 = 1 and each channel becomes
            // 255 × 0.5 / 1 = 127.5, stored as 128. Over a fully transparent pixel da is 0, so the
            // division by oa gives back the text colour unchanged.
            const float oa = sa + da * (1.0f - sa);
            const float sc[3] = {cr, cg, cb};
            for (int k = 0; k < 3; ++k) {
                const float v = (sc[k] * sa + static_cast<float>(d[k]) * da * (1.0f - sa)) / oa;
                d[k] = static_cast<std::uint8_t>(std::lround(v));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine::ui
