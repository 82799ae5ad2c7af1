/*
 * Draws through SDL's renderer, which works either on a window or on a memory surface. Create
 * builds the SDL objects inside an Impl and hands it to the backend only once a renderer exists.
 * Textures are known outside by number: CreateTexture puts an SDL texture in the Impl's map, and
 * the calls that update, draw or destroy one look it up there. A frame runs from BeginFrame
 * through DrawTriangles and SetClipRect to an optional ReadPixels, then Present.
 */
#include "platform/render/sdl_render_backend.h"

#include "platform/core/log.h"
#include "platform/render/window.h"

#include <SDL.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

// Vertices go to SDL_RenderGeometryRaw as strided arrays, so our layout only
// has to match SDL's types field by field.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are 4 bytes r, g, b, a");
static_assert(offsetof(Vertex, position) % alignof(float) == 0, "positions are float pairs");

// Owns the SDL objects. The pointers start null, so when Create gives up halfway the destructor
// frees just what was made.
struct SdlRenderBackend::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target; null on a window
    std::unordered_map<std::uint32_t, SDL_Texture*> textures;
    // Counts up and is not wound back when a texture is destroyed, so an old id finds nothing
    // instead of a newer texture.
    std::uint32_t nextTexture = 1;
    std::string name;

    // The order matters: textures belong to the renderer and must go before it, and a software
    // renderer draws into the surface, so the surface goes last.
    ~Impl() {
        for (auto& [id, texture] : textures) {
            SDL_DestroyTexture(texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
    SDL_Texture* Find(TextureId id) const {
        auto it = textures.find(id.value);
        return it == textures.end() ? nullptr : it->second;
    }
};

SdlRenderBackend::SdlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
SdlRenderBackend::~SdlRenderBackend() = default;

RenderResult<std::unique_ptr<SdlRenderBackend>> SdlRenderBackend::Create(
    const SdlRenderBackendOptions& options) {
    using Result = RenderResult<std::unique_ptr<SdlRenderBackend>>;
    auto impl = std::make_unique<Impl>();
    if (options.headless) {
        if (options.size.width <= 0 || options.size.height <= 0) {
            return Result::Failure("headless renderer needs a size above 0x0");
        }
        impl->surface = SDL_CreateRGBSurfaceWithFormat(0, options.size.width, options.size.height,
                                                       32, SDL_PIXELFORMAT_ARGB8888);
        if (impl->surface == nullptr) {
            return Result::Failure(std::string("cannot make the offscreen frame: ") +
                                   SDL_GetError());
        }
        // The renderer borrows the surface and does not free it, which is why Impl keeps both.
        impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    } else {
        if (options.window == nullptr || options.window->NativeHandle() == nullptr) {
            return Result::Failure("a windowed renderer needs a window");
        }
        auto* window = static_cast<SDL_Window*>(options.window->NativeHandle());
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        if (!options.software) {
            // A failure is not final here: renderer stays null and the software branch below takes
            // over.
            impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        }
        // Warns only when a GPU renderer was tried and refused, not when the caller asked for
        // software.
        if (impl->renderer == nullptr && !options.software) {
            Log().warn("Render: no accelerated renderer ({}); drawing in software", SDL_GetError());
        }
        if (impl->renderer == nullptr) {
            // Else SDL backs the window's pixels with a GL texture, which is
            // what software drawing was asked to avoid.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
        }
    }
    // One check for the headless, accelerated and software paths.
    if (impl->renderer == nullptr) {
        return Result::Failure(std::string("cannot make a renderer: ") + SDL_GetError());
    }
    // The name is only informative, so a failed query leaves it empty and creation goes on.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0 && info.name != nullptr) {
        impl->name = info.name;
    }
    // Geometry without a texture takes its blend mode from the renderer; textured geometry takes
    // it from the texture, set in CreateTexture.
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return Result::Success(
        std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl))));
}

PixelSize SdlRenderBackend::OutputSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(_impl->renderer, &size.width, &size.height);
    return size;
}

void SdlRenderBackend::BeginFrame(Color clear) {
    const Color32 c = Color32::From(clear);
    // SDL keeps the clip between frames; one left set by an overlay would cut off the next frame's
    // sprites.
    SDL_RenderSetClipRect(_impl->renderer, nullptr);
    SDL_SetRenderDrawColor(_impl->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_impl->renderer);
}

RenderResult<TextureId> SdlRenderBackend::CreateTexture(int width, int height,
                                                        const std::uint8_t* rgba) {
    using Result = RenderResult<TextureId>;
    if (width <= 0 || height <= 0) {
        return Result::Failure("texture size " + std::to_string(width) + "x" +
                               std::to_string(height) + " is empty");
    }
    // RGBA32 means the bytes r, g, b, a in memory order on any machine, which matches the rgba
    // argument.
    SDL_Texture* texture = SDL_CreateTexture(_impl->renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        return Result::Failure(std::string("cannot make a texture: ") + SDL_GetError());
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // A new texture's contents are undefined; a page starts transparent.
    std::vector<std::uint8_t> clear;
    // The buffer is declared outside this block because rgba points into it until the upload
    // below. The sizes are widened before multiplying, so a large page cannot overflow int; 2048 x
    // 2048 takes 16,777,216 bytes.
    if (rgba == nullptr) {
        clear.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        rgba = clear.data();
    }
    if (SDL_UpdateTexture(texture, nullptr, rgba, width * 4) != 0) {
        // Copied first, since SDL_GetError returns a shared buffer that later SDL calls may
        // overwrite.
        const std::string why = SDL_GetError();
        SDL_DestroyTexture(texture);
        return Result::Failure("cannot fill a texture: " + why);
    }
    // An id is used up only after the upload worked, so a failed call leaves no entry in the map.
    const TextureId id{_impl->nextTexture++};
    _impl->textures[id.value] = texture;
    return Result::Success(id);
}

// pitch is the bytes from one source row to the next, so the caller can pass a part of a wider
// image. The region is in texture pixels.
RenderStatus SdlRenderBackend::UpdateTexture(TextureId texture, PixelRect region,
                                             const std::uint8_t* rgba, int pitch) {
    SDL_Texture* t = _impl->Find(texture);
    if (t == nullptr) {
        return RenderStatus::Failure("no such texture");
    }
    const SDL_Rect rect{region.x, region.y, region.width, region.height};
    if (SDL_UpdateTexture(t, &rect, rgba, pitch) != 0) {
        return RenderStatus::Failure(std::string("cannot update a texture: ") + SDL_GetError());
    }
    return RenderStatus::Success();
}

// An unknown id is ignored, so destroying the same texture twice does no harm.
void SdlRenderBackend::DestroyTexture(TextureId texture) {
    auto it = _impl->textures.find(texture.value);
    if (it != _impl->textures.end()) {
        SDL_DestroyTexture(it->second);
        _impl->textures.erase(it);
    }
}

void SdlRenderBackend::DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                                     std::span<const std::int32_t> indices) {
    // Also guards front() below, which is undefined on an empty span.
    if (vertices.empty()) {
        return;
    }
    SDL_Texture* t = texture ? _impl->Find(texture) : nullptr;
    const int stride = static_cast<int>(sizeof(Vertex));
    // SDL gets the address of each field in the first vertex and steps by sizeof(Vertex) to reach
    // the next, so nothing is copied into separate arrays here. With null indices it takes
    // vertices three at a time: a quad is 6 vertices without indices, or 4 vertices with 6
    // indices.
    const Vertex& first = vertices.front();
    const int rc = SDL_RenderGeometryRaw(
        _impl->renderer, t, &first.position.x, stride,
        reinterpret_cast<const SDL_Color*>(&first.color), stride, &first.uv.x, stride,
        static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
        static_cast<int>(indices.size()), static_cast<int>(sizeof(std::int32_t)));
    // The function returns nothing, so the log is the only sign that a batch was dropped.
    if (rc != 0) {
        Log().debug("Render: geometry refused: {}", SDL_GetError());
    }
}

// No value lifts the clip. A rectangle stays in force for later draws until it is replaced, lifted
// or BeginFrame runs.
void SdlRenderBackend::SetClipRect(std::optional<PixelRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_impl->renderer, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(_impl->renderer, &rect);
}

// Reads the whole output into tightly packed rows of width * 4 bytes: 7680 bytes a row at 1920
// pixels. SDL carries out its queued drawing first, so earlier DrawTriangles calls are included.
RenderResult<Image> SdlRenderBackend::ReadPixels() {
    const PixelSize size = OutputSize();
    Image image(size.width, size.height);
    if (SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             size.width * 4) != 0) {
        return RenderResult<Image>::Failure(std::string("cannot read the frame: ") +
                                            SDL_GetError());
    }
    return RenderResult<Image>::Success(std::move(image));
}

// Can wait for the display when the renderer was made with vsync. The frame's contents are not to
// be relied on afterwards; the next one starts with BeginFrame.
void SdlRenderBackend::Present() {
    SDL_RenderPresent(_impl->renderer);
}

const std::string& SdlRenderBackend::RendererName() const {
    return _impl->name;
}

}  // namespace engine
