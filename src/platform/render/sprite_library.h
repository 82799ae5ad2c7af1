// Every sprite of the game by name, packed into atlas pages of one texture
// each (2048 × 2048 by default, 16 MB of RGBA8 a page). An engine service:
// add it to the World beside the backend it uploads to, load art at scene
// set-up, and find sprites by name from components and templates. Loading
// rasterises SVG at the asked pixel height, so the art matches the screen.
#pragma once

#include "platform/render/atlas_packer.h"
#include "platform/render/image.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_result.h"
#include "platform/render/sprite.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How one sprite is made from its file.
struct SpriteOptions {
    int pixelHeight = 0;  // > 0: rasterise (or resample) to this height
    float scale = 1.0f;   // else: natural size times this
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

struct SpriteLibraryOptions {
    PixelSize pageSize{2048, 2048};
    int padding = 2;
    // Relative file names are looked up under this folder ("" = as given).
    std::string baseFolder;
};

class SpriteLibrary final {
public:
    explicit SpriteLibrary(RenderBackend& backend, SpriteLibraryOptions options = {});
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Loads file as the sprite `name`. A name already loaded returns that
    // sprite unchanged (loading is idempotent, the first load wins). Fails
    // with the file and SDL_image's message, or when the texture cannot be
    // made.
    RenderResult<const Sprite*> LoadSprite(const std::string& name, const std::string& file,
                                           const SpriteOptions& options = {});
    // Many files at once: decoded and rasterised on every core, then packed
    // into the atlas in the given order, so the atlas is the same as with
    // one LoadSprite after another. One result per request, in order.
    struct Request {
        std::string name;
        std::string file;
        SpriteOptions options;
    };
    std::vector<RenderResult<const Sprite*>> LoadSprites(const std::vector<Request>& requests);
    // Adds pixels made by the game itself (generated art, tests).
    RenderResult<const Sprite*> AddSprite(const std::string& name, const Image& image,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    // nullptr when no sprite has that name.
    const Sprite* FindSprite(std::string_view name) const;
    std::size_t SpriteCount() const { return _sprites.size(); }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const AtlasPacker& Packer() const { return _packer; }
    RenderBackend& Backend() const { return *_backend; }

private:
    // file under the base folder when it is relative.
    std::string ResolvePath(const std::string& file) const;

    struct Page {
        TextureId texture;
        PixelSize size;
    };

    RenderBackend* _backend;
    SpriteLibraryOptions _options;
    AtlasPacker _packer;
    std::vector<Page> _pages;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> _sprites;
};

}  // namespace engine
