/*
 * Turns image files into tightly packed RGBA8 pixels and writes such pixels back as PNG. Loading
 * opens one stream, rasterises an SVG at its final size or decodes a raster image and resamples it
 * if needed, converts to a fixed byte order, then copies the rows and colours the transparent
 * edges. Saving wraps the pixels in a surface, encodes into memory and then writes the file. SDL
 * objects sit in owning pointers, so the early failure returns release them.
 */
#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace engine {

Image::Image(int w, int h, Color32 fill) : width(w), height(h) {
    // A negative side counts as 0 here, so the buffer is empty instead of huge; width and height
    // keep the values given and Empty reports true.
    pixels.resize(static_cast<std::size_t>(std::max(0, w)) *
                  static_cast<std::size_t>(std::max(0, h)) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

// The offset is (y * width + x) * 4: pixel (2, 1) of a 10 pixel wide image starts at byte 48. The
// caller must keep x and y inside, as nothing is checked.
Color32 Image::Pixel(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    pixels[i] = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
    pixels[i + 3] = c.a;
}

// Copies row by row because the two images may differ in width. Pixels are overwritten, alpha
// included, not blended.
void Image::Blit(const Image& src, int x, int y) {
    const std::size_t rowBytes = static_cast<std::size_t>(src.width) * 4;
    for (int row = 0; row < src.height; ++row) {
        const std::size_t from = static_cast<std::size_t>(row) * rowBytes;
        const std::size_t to =
            ((static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width)) +
             static_cast<std::size_t>(x)) *
            4;
        std::memcpy(pixels.data() + to, src.pixels.data() + from, rowBytes);
    }
}

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwDeleter>;

bool EndsWithSvg(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string ext = path.substr(path.size() - 4);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// Transparent pixels next to visible ones take their neighbour's colour, so
// linear filtering at a shape's edge blends towards the shape's own colour
// instead of darkening it with the black of empty pixels.
void BleedIntoTransparent(Image& image) {
    // Neighbours are read from an untouched copy. Reading the image being changed would let
    // colours filled in earlier decide later pixels, depending on scan order.
    const Image source = image;
    const int dx[4] = {1, -1, 0, 0};
    const int dy[4] = {0, 0, 1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (source.Pixel(x, y).a != 0) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k];
                const int ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) {
                    continue;
                }
                const Color32 n = source.Pixel(nx, ny);
                if (n.a != 0) {
                    // Alpha stays 0, so the pixel is still invisible; only the colour that
                    // filtering mixes in changes. The first visible neighbour wins, in the order
                    // right, left, below, above.
                    image.SetPixel(x, y, {n.r, n.g, n.b, 0});
                    break;
                }
            }
        }
    }
}

Image ToImage(SDL_Surface* rgba) {
    Image image(rgba->w, rgba->h);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // SDL may pad its rows, so the source advances by pitch while the destination advances by
        // exactly four bytes a pixel. One copy of the whole block would shear a padded image.
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(row) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    return image;
}

}  // namespace

RenderResult<Image> LoadImageFile(const std::string& path, const ImageLoadOptions& options) {
    auto fail = [&path](const std::string& why) {
        return RenderResult<Image>::Failure("cannot load image '" + path + "': " + why);
    };
    RwPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) {
        return fail(SDL_GetError());
    }
    // The content check lets an SVG with another extension through to the vector path; a matching
    // extension skips that check.
    const bool svg = EndsWithSvg(path) || IMG_isSVG(rw.get()) != 0;
    SurfacePtr loaded;
    if (svg) {
        int width = 0;
        int height = options.pixelHeight;
        // Scaling needs the natural size, so the SVG is first rasterised just to measure it. A
        // 24x24 drawing at scale 1.5 is then drawn again at 36x36 rather than stretched.
        if (height <= 0 && options.scale != 1.0f) {
            SurfacePtr natural(IMG_LoadSVG_RW(rw.get()));
            if (!natural) {
                return fail(IMG_GetError());
            }
            width = std::max(1, static_cast<int>(std::lround(natural->w * options.scale)));
            height = std::max(1, static_cast<int>(std::lround(natural->h * options.scale)));
            // The measuring pass consumed the stream, so the second load must start again from the
            // beginning.
            SDL_RWseek(rw.get(), 0, RW_SEEK_SET);
        }
        // A 0 for one side lets SDL_image derive it from the aspect ratio, and 0 for both gives
        // the natural size.
        loaded.reset(IMG_LoadSizedSVG_RW(rw.get(), width, std::max(0, height)));
    } else {
        // The 0 tells SDL_image not to close the stream, which rw still owns; closing it here
        // would free it twice.
        loaded.reset(IMG_Load_RW(rw.get(), 0));
    }
    if (!loaded) {
        return fail(IMG_GetError());
    }
    // RGBA32 means bytes in the order r, g, b, a on either endianness, which is what the Image
    // layout needs.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return fail(SDL_GetError());
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        return fail("the image is empty");
    }

    // Raster images are resampled when a different size is asked for.
    int wantW = rgba->w;
    int wantH = rgba->h;
    if (!svg && options.pixelHeight > 0) {
        wantH = options.pixelHeight;
        // A 200x100 picture asked for at height 50 gets width 200 * 50 / 100 = 100. The minimum of
        // 1 keeps very narrow pictures from vanishing.
        wantW = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(rgba->w) * wantH / rgba->h)));
    } else if (!svg && options.scale != 1.0f) {
        wantW = std::max(1, static_cast<int>(std::lround(rgba->w * options.scale)));
        wantH = std::max(1, static_cast<int>(std::lround(rgba->h * options.scale)));
    }
    if (wantW != rgba->w || wantH != rgba->h) {
        SurfacePtr resized(
            SDL_CreateRGBSurfaceWithFormat(0, wantW, wantH, 32, SDL_PIXELFORMAT_RGBA32));
        // The stretch works on 32-bit surfaces of one format, which is why it comes after the
        // conversion to RGBA32.
        if (!resized || SDL_SoftStretchLinear(rgba.get(), nullptr, resized.get(), nullptr) != 0) {
            return fail(SDL_GetError());
        }
        rgba = std::move(resized);
    }
    Image image = ToImage(rgba.get());
    BleedIntoTransparent(image);
    return RenderResult<Image>::Success(std::move(image));
}

RenderStatus SaveImagePng(const Image& image, const std::string& path) {
    if (image.Empty()) {
        return RenderStatus::Failure("cannot save '" + path + "': the image is empty");
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // The const_cast is there because SDL takes a mutable pointer; saving only reads.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return RenderStatus::Failure("cannot save '" + path + "': " + SDL_GetError());
    }
    // The PNG is encoded into memory and written here: SDL's own file writer
    // reports nothing when the disk fills up, and a screenshot that is not on
    // disk must not count as taken.
    std::vector<char> png;
    SDL_RWops* sink = SDL_AllocRW();
    if (sink == nullptr) {
        return RenderStatus::Failure("cannot save '" + path + "': " + SDL_GetError());
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &png;
    // Size and seek answer -1 to mark a stream that cannot be measured or rewound; the encoder
    // only appends.
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    sink->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<char>*>(self->hidden.unknown.data1);
        const char* from = static_cast<const char*>(data);
        bytes->insert(bytes->end(), from, from + size * count);
        // SDL expects the number of objects written, not bytes, so count is returned although size
        // * count bytes were added.
        return count;
    };
    sink->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    // The final 1 makes SDL_image close the sink, which runs the close callback and frees it. An
    // empty buffer counts as a failure as well.
    if (IMG_SavePNG_RW(surface.get(), sink, 1) != 0 || png.empty()) {
        return RenderStatus::Failure("cannot save '" + path + "': " + IMG_GetError());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Closing flushes the buffered bytes, so an error that shows up only then still sets the
        // stream's fail state before the test below.
        out.close();
    }
    if (!out) {
        // Saved at once, because building the message may itself change errno.
        const int error = errno;
        return RenderStatus::Failure("cannot save '" + path +
                                     "': " + (error != 0 ? std::strerror(error) : "write failed"));
    }
    return RenderStatus::Success();
}

}  // namespace engine
