/*
 * Turns image files or ready pixels into named sprites on shared atlas textures. Both loading
 * calls decode files and end in AddSprite, which asks the packer for a place, makes backend
 * textures for pages that lack one, uploads the pixels with a clear border and records the sprite.
 * The page list runs parallel to the packer's page numbers. Only decoding is handed to
 * ParallelFor; packing and uploading stay on the calling thread.
 */
#include "platform/render/sprite_library.h"

#include "platform/core/parallel_for.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace engine {

namespace {

// The image with a border of `edge` pixels that repeats its outermost colours
// at zero alpha: linear filtering at the sprite's outline then fades to
// transparent in the sprite's own colour, not towards black.
Image WithClearBorder(const Image& image, int edge) {
    if (edge <= 0) {
        return image;
    }
    Image out(image.width + 2 * edge, image.height + 2 * edge);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Clamping picks the nearest image pixel. With width 10 and edge 1, out is 12 wide: x
            // = 0 reads column 0 and x = 11 reads column 9. It needs an image of at least one
            // pixel; AddSprite turns empty ones away first.
            const int sx = std::clamp(x - edge, 0, image.width - 1);
            const int sy = std::clamp(y - edge, 0, image.height - 1);
            Color32 c = image.Pixel(sx, sy);
            // The clamp changed a coordinate, so this pixel lies in the border.
            if (sx != x - edge || sy != y - edge) {
                c.a = 0;
            }
            out.SetPixel(x, y, c);
        }
    }
    return out;
}

}  // namespace

// The packer reads _options, not the moved-from parameter; this relies on _options being declared
// before _packer.
SpriteLibrary::SpriteLibrary(RenderBackend& backend, SpriteLibraryOptions options)
    : _backend(&backend),
      _options(std::move(options)),
      _packer(_options.pageSize, _options.padding) {}

// Uses the backend, which must therefore outlive the library.
SpriteLibrary::~SpriteLibrary() {
    for (const Page& page : _pages) {
        _backend->DestroyTexture(page.texture);
    }
}

RenderResult<const Sprite*> SpriteLibrary::LoadSprite(const std::string& name,
                                                      const std::string& file,
                                                      const SpriteOptions& options) {
    // Checked before touching the disk, so asking again for a loaded name costs only a lookup.
    if (const Sprite* existing = FindSprite(name)) {
        return RenderResult<const Sprite*>::Success(existing);
    }
    RenderResult<Image> image =
        LoadImageFile(ResolvePath(file), {options.pixelHeight, options.scale});
    if (!image) {
        return RenderResult<const Sprite*>::Failure("sprite '" + name + "': " + image.Error());
    }
    return AddSprite(name, image.Value(), options.pivot, options.pixelsPerUnit);
}

// Absolute paths skip the base folder.
std::string SpriteLibrary::ResolvePath(const std::string& file) const {
    if (!_options.baseFolder.empty() && std::filesystem::path(file).is_relative()) {
        return (std::filesystem::path(_options.baseFolder) / file).string();
    }
    return file;
}

std::vector<RenderResult<const Sprite*>> SpriteLibrary::LoadSprites(
    const std::vector<Request>& requests) {
    // One slot per request, sized up front: each job writes only its own slot, so the jobs need no
    // lock.
    std::vector<std::optional<RenderResult<Image>>> images(requests.size());
    ParallelFor(
        requests.size(),
        [&](std::size_t i) {
            const Request& r = requests[i];
            images[i] =
                LoadImageFile(ResolvePath(r.file), {r.options.pixelHeight, r.options.scale});
        },
        // SDL keeps its error text per thread; threads it did not start must
        // give it back.
        [] { SDL_TLSCleanup(); });
    std::vector<RenderResult<const Sprite*>> results;
    results.reserve(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        // Comes before the error check, so a name that already exists succeeds even if its file
        // failed to decode. Of two requests with one name, both are decoded and the second gets
        // the first one's sprite.
        if (const Sprite* existing = FindSprite(r.name)) {
            results.push_back(RenderResult<const Sprite*>::Success(existing));
        } else if (!*images[i]) {
            results.push_back(RenderResult<const Sprite*>::Failure("sprite '" + r.name +
                                                                   "': " + images[i]->Error()));
        } else {
            results.push_back(
                AddSprite(r.name, images[i]->Value(), r.options.pivot, r.options.pixelsPerUnit));
        }
    }
    return results;
}

RenderResult<const Sprite*> SpriteLibrary::AddSprite(const std::string& name, const Image& image,
                                                     Vec2 pivot, float pixelsPerUnit) {
    using Result = RenderResult<const Sprite*>;
    if (const Sprite* existing = FindSprite(name)) {
        return Result::Success(existing);
    }
    if (image.Empty()) {
        return Result::Failure("sprite '" + name + "': the image is empty");
    }
    // Written as a negation so that NaN is refused too; WorldSize divides by this value.
    if (!(pixelsPerUnit > 0.0f)) {
        return Result::Failure("sprite '" + name + "': pixels per unit must be above 0");
    }
    const AtlasPlacement at = _packer.Insert(image.width, image.height);
    // A loop, because a texture that could not be made earlier can leave the packer more than one
    // page ahead; the missing pages are then made in order, keeping indices equal to page numbers.
    while (static_cast<int>(_pages.size()) <= at.page) {
        const PixelSize size = _packer.PageSize(static_cast<int>(_pages.size()));
        RenderResult<TextureId> texture = _backend->CreateTexture(size.width, size.height, nullptr);
        if (!texture) {
            return Result::Failure("sprite '" + name + "': atlas page " +
                                   std::to_string(_pages.size()) + ": " + texture.Error());
        }
        _pages.push_back(Page{texture.Value(), size});
    }
    const Page& page = _pages[static_cast<std::size_t>(at.page)];
    // Half the padding, so the borders of two sprites a padding apart do not overlap, and no more
    // than the room to the left and top. With padding 2, a 64 x 64 image at (2, 2) uploads 66 x 66
    // pixels at (1, 1); at (0, 0) it gets no border.
    const int edge = std::min(_packer.Padding() / 2, std::min(at.x, at.y));
    const Image bordered = WithClearBorder(image, edge);
    const PixelRect target{at.x - edge, at.y - edge, bordered.width, bordered.height};
    if (RenderStatus s = _backend->UpdateTexture(page.texture, target, bordered.pixels.data(),
                                                 bordered.width * 4);
        !s) {
        return Result::Failure("sprite '" + name + "': " + s.Error());
    }

    // Recorded only after the upload, so a failed name stays free for another try.
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->texture = page.texture;
    sprite->textureSize = page.size;
    // The region leaves out the border, which only filtering at the outline should reach.
    sprite->region = {at.x, at.y, image.width, image.height};
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    // Taken before the move empties the unique_ptr; the Sprite itself stays at the same address.
    const Sprite* raw = sprite.get();
    _sprites.emplace(name, std::move(sprite));
    return Result::Success(raw);
}

// The map's std::less<> compares a string_view with its keys directly, so no temporary string is
// built.
const Sprite* SpriteLibrary::FindSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second.get();
}

}  // namespace engine
