/*
 * Keeps named sprites in a map and the bitmaps behind them in a list, filled from computed shapes,
 * SVG files and atlas sprites. Every route ends in Add, which stores each sprite at a fixed
 * address. SVGs are drawn at once, in parallel or on background threads; worker threads only make
 * bitmaps, and the sprites are added afterwards by the calling thread. Background results wait in
 * _finished under a mutex until AddFinishedLoads or FinishBackgroundLoads is called, and _loading
 * holds the names still on their way.
 */
#include "platform/ui/ui_sprite_set.h"

#include "platform/core/log.h"
#include "platform/core/parallel_for.h"
#include "platform/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::ui {

namespace {

// Coverage of a rounded rectangle of size w × h with corner radius r at the
// centre of pixel (x, y): signed distance, anti-aliased over one pixel.
float RoundedDistance(float x, float y, float w, float h, float r) {
    // The result is negative inside the shape and positive outside. qx and qy are measured from
    // the centre of the corner circle. For a 64 × 64 shape with r = 24, the point (32, 0.5) gives
    // qx = -8 and qy = 23.5, so the distance is 23.5 - 24 = -0.5, half a pixel inside the top
    // edge.
    const float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // The square root measures the part beyond the corner centres; the min term supplies the depth
    // where both q are negative.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Calls alpha at each pixel centre and clamps the answer to 0..1, so shape functions may return
// plain distances. Colour is white throughout, even where transparent, so the tint alone decides
// the colour and soft edges do not darken.
template <typename Alpha>
std::unique_ptr<UiBitmap> Shape(int size, Alpha alpha) {
    auto bitmap = std::make_unique<UiBitmap>(size, size);
    std::uint8_t* p = bitmap->Pixels();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(
                alpha(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            std::uint8_t* px = p + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                    static_cast<std::size_t>(x)) *
                                       4;
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return bitmap;
}

}  // namespace

UiSpriteSet::UiSpriteSet() {
    // Shapes are drawn at twice their size in canvas units (pixelsPerUnit
    // 2), so they stay smooth on screens up to twice the reference size.
    AddBitmap(kWhite, Shape(4, [](float, float) { return 1.0f; }));
    const float s = 128.0f;
    // Coverage is 0.5 - distance: one half on the edge itself, full half a pixel inside, none half
    // a pixel outside. The 50 pixel border holds the 48 pixel corner and leaves 28 pixels to
    // stretch; at 2 pixels per unit a corner takes 25 canvas units.
    AddBitmap(
        kPanel,
        Shape(128, [s](float x, float y) { return 0.5f - RoundedDistance(x, y, s, s, 48.0f); }),
        {50, 50, 50, 50}, 2.0f);
    AddBitmap(kPanelSmall,
              Shape(64, [](float x,
                           float y) { return 0.5f - RoundedDistance(x, y, 64.0f, 64.0f, 24.0f); }),
              {26, 26, 26, 26}, 2.0f);
    AddBitmap(kPanelOutline,
              Shape(128,
                    [s](float x, float y) {
                        const float d = RoundedDistance(x, y, s, s, 48.0f);
                        return std::min(0.5f - d, d + 10.5f);
                    }),
              {50, 50, 50, 50}, 2.0f);
    AddBitmap(kShadow,
              Shape(160,
                    [](float x, float y) {
                        const float d = RoundedDistance(x, y, 160.0f, 160.0f, 72.0f) + 48.0f;
                        const float t = std::clamp(1.0f - d / 48.0f, 0.0f, 1.0f);
                        return t * t * (3.0f - 2.0f * t);
                    }),
              {78, 78, 78, 78}, 2.0f);
    // Radius 63 in a half-width of 64 leaves a pixel of margin, so the soft edge is not cut off.
    // Without a border it is not sliced.
    AddBitmap(kCircle,
              Shape(128, [](float x,
                            float y) { return 0.5f - (std::hypot(x - 64.0f, y - 64.0f) - 63.0f); }),
              {}, 2.0f);
}

// Null when no sprite has this name. The pointer stays good when the sprite is later replaced,
// because Add writes into the same object.
const UiSprite* UiSpriteSet::Find(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second.get();
}

const UiSprite* UiSpriteSet::Add(UiSprite sprite) {
    auto& slot = _sprites[sprite.name];
    // A known name is overwritten in place, so widgets holding the pointer see the new picture; a
    // new name starts with an empty slot.
    if (slot) {
        *slot = std::move(sprite);
    } else {
        slot = std::make_unique<UiSprite>(std::move(sprite));
    }
    return slot.get();
}

// The bitmap must not be null. Its address is taken before ownership moves to _bitmaps and stays
// valid as that list grows, since only the owning pointers move. Replacing a sprite does not
// remove its former bitmap here.
const UiSprite* UiSpriteSet::AddBitmap(std::string name, std::unique_ptr<UiBitmap> bitmap,
                                       RectOffset border, float pixelsPerUnit) {
    UiSprite sprite;
    sprite.name = std::move(name);
    sprite.texture.bitmap = bitmap.get();
    sprite.size = {static_cast<float>(bitmap->Width()), static_cast<float>(bitmap->Height())};
    sprite.border = border;
    sprite.pixelsPerUnit = pixelsPerUnit;
    _bitmaps.push_back(std::move(bitmap));
    return Add(std::move(sprite));
}

// Returns null with error filled in on failure and leaves error alone on success. It uses only its
// arguments and locals, which is what lets several threads run it at once.
std::unique_ptr<UiBitmap> UiSpriteSet::RasteriseSvg(const std::string& file, int width, int height,
                                                    std::string& error) {
    // Missing art is the common fault; tell it without asking SDL.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file + ": cannot open (no such file)";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) {
        error = file + ": cannot open (" + SDL_GetError() + ")";
        return nullptr;
    }
    // The loader does not close the stream, so it is closed here whether or not the load worked.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (surface == nullptr) {
        error = file + ": not a readable SVG (" + IMG_GetError() + ")";
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, the layout UiBitmap
    // holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        error = file + ": " + SDL_GetError();
        return nullptr;
    }
    // Sized from the surface that came back, not from the size asked for.
    auto bitmap = std::make_unique<UiBitmap>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row, because a surface row may be padded: pitch can exceed width × 4.
        std::copy_n(
            static_cast<const std::uint8_t*>(rgba->pixels) +
                static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4,
            bitmap->Pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

std::vector<std::string> UiSpriteSet::LoadSvgFolder(const std::string& folder, int pixelSize,
                                                    float pixelsPerUnit) {
    std::vector<std::string> problems;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, the loop runs zero times and ec is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        problems.push_back(folder + ": " + ec.message());
        return problems;
    }
    // Directory order is unspecified; sorting makes the order of loading and of the problems
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string error;
        auto bitmap = RasteriseSvg(path.string(), pixelSize, pixelSize, error);
        if (!bitmap) {
            problems.push_back(error);
            continue;
        }
        // The sprite is named after the file without its extension, so gear.svg becomes "gear" and
        // replaces a sprite already called that. A file that failed above adds a line to the
        // problems and does not stop the others.
        AddBitmap(path.stem().string(), std::move(bitmap), {}, pixelsPerUnit);
    }
    return problems;
}

const UiSprite* UiSpriteSet::LoadSvg(std::string name, const std::string& file, int width,
                                     int height, RectOffset border, float pixelsPerUnit,
                                     std::string& error) {
    auto bitmap = RasteriseSvg(file, width, height, error);
    if (!bitmap) {
        return nullptr;
    }
    return AddBitmap(std::move(name), std::move(bitmap), border, pixelsPerUnit);
}

std::vector<std::string> UiSpriteSet::LoadSvgs(const std::vector<SvgRequest>& requests) {
    std::vector<std::unique_ptr<UiBitmap>> bitmaps(requests.size());
    std::vector<std::string> errors(requests.size());
    ParallelFor(
        requests.size(),
        [&](std::size_t i) {
            const SvgRequest& r = requests[i];
            // The map is only read during the parallel part, and each task writes just its own
            // element of bitmaps and errors, so no lock is needed. A name already in the set
            // leaves both empty and is passed over below without a problem.
            if (Find(r.name) == nullptr) {
                bitmaps[i] = RasteriseSvg(r.file, r.width, r.height, errors[i]);
            }
        },
        // SDL keeps its error text per thread; threads it did not start must
        // give it back.
        [] { SDL_TLSCleanup(); });
    std::vector<std::string> problems;
    // Added in request order, so of two requests with the same new name the later one wins.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (bitmaps[i]) {
            AddBitmap(requests[i].name, std::move(bitmaps[i]), requests[i].border,
                      requests[i].pixelsPerUnit);
        } else if (!errors[i].empty()) {
            problems.push_back(std::move(errors[i]));
        }
    }
    return problems;
}

// Workers use this object, so they must end before its members go. Each checks the flag between
// files, so at most the picture being drawn is waited for; results not yet collected are dropped.
UiSpriteSet::~UiSpriteSet() {
    _stopWorkers = true;
    for (std::thread& worker : _workers) {
        worker.join();
    }
}

void UiSpriteSet::LoadSvgsInBackground(std::vector<SvgRequest> requests) {
    std::vector<SvgRequest> todo;
    for (SvgRequest& r : requests) {
        // The insert fails for a name already on its way, so a name asked for twice, even within
        // one call, is drawn once.
        if (Find(r.name) == nullptr && _loading.insert(r.name).second) {
            todo.push_back(std::move(r));
        }
    }
    if (todo.empty()) {
        return;
    }
    // One thread draws the whole batch. It touches only the stop flag, the mutex and _finished;
    // _sprites and _loading are left to the calling thread.
    _workers.emplace_back([this, todo = std::move(todo)] {
        for (const SvgRequest& r : todo) {
            if (_stopWorkers) {
                break;
            }
            Drawn drawn{r, nullptr, {}};
            drawn.bitmap = RasteriseSvg(r.file, r.width, r.height, drawn.error);
            // Locked only after the drawing, so AddFinishedLoads never waits for a picture to be
            // rasterised.
            std::lock_guard<std::mutex> lock(_finishedMutex);
            _finished.push_back(std::move(drawn));
        }
        // SDL keeps its error text per thread; this one was not SDL's.
        SDL_TLSCleanup();
    });
}

// Call it from the thread that uses the set, as it changes _sprites and _loading without a lock.
// The swap keeps the lock short and leaves an empty list for the workers.
void UiSpriteSet::AddFinishedLoads() {
    std::vector<Drawn> ready;
    {
        std::lock_guard<std::mutex> lock(_finishedMutex);
        ready.swap(_finished);
    }
    for (Drawn& d : ready) {
        // Taken off before the outcome is checked, so a failed name can be requested again.
        _loading.erase(d.request.name);
        if (!d.bitmap) {
            Log().warn("Interface art: {}", d.error);
            continue;
        }
        AddBitmap(d.request.name, std::move(d.bitmap), d.request.border, d.request.pixelsPerUnit);
        // Raised once the sprite is in the map, so a handler can Find it, and with the lock
        // released, so it may start further loads.
        OnSpriteAdded.Raise(d.request.name);
    }
}

// Unlike the destructor, it does not set the stop flag, so all queued files are drawn before the
// joins return.
void UiSpriteSet::FinishBackgroundLoads() {
    for (std::thread& worker : _workers) {
        worker.join();
    }
    // A joined thread cannot be joined again, so the list is emptied before the destructor or
    // another call walks it.
    _workers.clear();
    AddFinishedLoads();
}

// Stays true after the drawing is done, until AddFinishedLoads has collected the result.
bool UiSpriteSet::IsLoading(std::string_view name) const {
    return _loading.find(name) != _loading.end();
}

// Refers to the atlas texture by its backend id and adds no bitmap, so the texture must be kept
// alive elsewhere. Border and pixels per unit keep their defaults: not sliced, 1.
const UiSprite* UiSpriteSet::AddAtlasSprite(const Sprite& sprite) {
    UiSprite ui;
    ui.name = sprite.name;
    ui.texture.external = sprite.texture.value;
    ui.uv = sprite.Uv();
    ui.size = sprite.PixelSizeF();
    return Add(std::move(ui));
}

}  // namespace engine::ui
