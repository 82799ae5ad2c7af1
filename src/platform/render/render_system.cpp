/*
 * Draws the world's sprites through its main camera, then runs the overlays on top and presents.
 * Components register themselves in lists that store each item's index inside the item. For each
 * frame the sprites become screen-space quads, are culled and sorted, and go to the backend in
 * runs that share a texture. CaptureTickPositions records where sprites stood, which lets frames
 * between ticks blend from there to the current position. Overlays live in a shared list that
 * tolerates additions and removals while it is being run.
 */
#include "platform/render/render_system.h"

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Layer, then order, as one number that sorts the same way.
std::int64_t SortKey(int layer, int order) {
    // The order is shifted to start at 0 so it fills the low 32 bits without reaching the layer
    // above. Layer 0 with the highest order gives 4294967295, and layer 1 with the lowest gives
    // 4294967296. Multiplying keeps negative layers sorted correctly too.
    return static_cast<std::int64_t>(layer) * (std::int64_t{1} << 32) +
           (static_cast<std::int64_t>(order) - std::numeric_limits<std::int32_t>::min());
}

// Each registered item knows its index in the list (-1: not in it), so
// removal is a swap with the last one. indexOf reaches the private field.
template <typename T, typename IndexOf>
void AddTo(std::vector<T*>& list, T* item, IndexOf indexOf) {
    if (indexOf(item) >= 0) {
        return;
    }
    indexOf(item) = static_cast<std::int32_t>(list.size());
    list.push_back(item);
}

template <typename T, typename IndexOf>
void RemoveFrom(std::vector<T*>& list, T* item, IndexOf indexOf) {
    const std::int32_t index = indexOf(item);
    // An item that is not in this list, or whose slot holds something else, is left alone, so
    // removing twice does no harm.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() ||
        list[static_cast<std::size_t>(index)] != item) {
        return;
    }
    list[static_cast<std::size_t>(index)] = list.back();
    // The moved item learns its new slot before the removed one gets -1. When both are the same
    // item, the reverse order would leave it with a stale index.
    indexOf(list[static_cast<std::size_t>(index)]) = index;
    list.pop_back();
    indexOf(item) = -1;
}

}  // namespace

RenderSystem::RenderSystem(World& world, RenderBackend& backend, RenderSystemOptions options)
    : _world(&world),
      _backend(&backend),
      _options(options),
      _overlays(std::make_shared<OverlayList>()) {
    // Cameras and sprites enabled before the system existed.
    for (Camera* c : world.FindAll<Camera>()) {
        if (c->IsActiveAndEnabled()) {
            Register(c);
        }
    }
    for (SpriteRenderer* r : world.FindAll<SpriteRenderer>()) {
        if (r->IsActiveAndEnabled()) {
            Register(r);
        }
    }
}

// Components can outlive the system. Without the reset they would still seem registered, and AddTo
// of a later system would skip them.
RenderSystem::~RenderSystem() {
    for (SpriteRenderer* r : _renderers) {
        r->_registryIndex = -1;
    }
    for (Camera* c : _cameras) {
        c->_registryIndex = -1;
    }
}

RenderSystem* RenderSystem::Attach(World& world, RenderBackend& backend,
                                   RenderSystemOptions options) {
    RenderSystem* system =
        world.AddService(std::make_unique<RenderSystem>(world, backend, options));
    // The hook holds a plain pointer to the service handed to the world, so the service must live
    // as long as the hook can run.
    world.AddPhaseHook(FramePhase::Render, [system] {
        if (system->RendersEachFrame()) {
            system->RenderFrame();
        }
    });
    return system;
}

void RenderSystem::Register(SpriteRenderer* renderer) {
    // The number is given once and kept, so disabling and enabling a sprite does not change its
    // place among sprites of equal layer and order.
    if (renderer->_sequence == 0) {
        renderer->_sequence = _nextSequence++;
    }
    AddTo(_renderers, renderer,
          [](SpriteRenderer* r) -> std::int32_t& { return r->_registryIndex; });
}

void RenderSystem::Unregister(SpriteRenderer* renderer) {
    RemoveFrom(_renderers, renderer,
               [](SpriteRenderer* r) -> std::int32_t& { return r->_registryIndex; });
}

void RenderSystem::Register(Camera* camera) {
    AddTo(_cameras, camera, [](Camera* c) -> std::int32_t& { return c->_registryIndex; });
}

void RenderSystem::Unregister(Camera* camera) {
    RemoveFrom(_cameras, camera, [](Camera* c) -> std::int32_t& { return c->_registryIndex; });
}

void RenderSystem::CaptureTickPositions() {
    // Stamping each renderer with the capture number tells sprites present at this capture from
    // those registered later, whose stored position is missing or old.
    ++_tickCapture;
    for (SpriteRenderer* r : _renderers) {
        r->_tickPosition = r->GetTransform().Position().XY();
        r->_tickCapture = _tickCapture;
    }
}

void RenderSystem::RenderFrame() {
    _stats = {};
    const PixelSize screen = _backend->OutputSize();
    const Camera* camera = Camera::Main(*_world);
    // The frame is begun even without a camera, in black, because the overlays still need a
    // cleared target.
    _backend->BeginFrame(camera != nullptr ? camera->BackgroundColor() : Color::Black());
    if (camera != nullptr && screen.width > 0 && screen.height > 0) {
        DrawSprites(*camera, screen);
    }
    RunOverlays();
    if (_options.present) {
        _backend->Present();
    }
}

void RenderSystem::DrawSprites(const Camera& camera, PixelSize screen) {
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    const float ppu = height / (2.0f * camera.OrthographicSize());
    const Vec2 eye = camera.GetTransform().Position().XY();
    const Vec2 centre{width * 0.5f, height * 0.5f};

    _items.clear();
    for (const SpriteRenderer* r : _renderers) {
        const Sprite* sprite = r->_sprite;
        if (sprite == nullptr || r->_color.a <= 0.0f || !r->IsActiveAndEnabled()) {
            continue;
        }
        Vec2 world[4];
        r->WorldCorners(world);
        // Shifts the quad back towards the captured position. With a captured x of 10, a current x
        // of 14 and interpolation 0.25, back is 0.75 and the shift is -3, so it is drawn at 11.
        // Sprites without a stamp from the latest capture stay at their current position.
        if (_interpolation < 1.0f && _tickCapture != 0 && r->_tickCapture == _tickCapture) {
            const Vec2 now = r->GetTransform().Position().XY();
            const float back = 1.0f - _interpolation;
            const Vec2 shift{(r->_tickPosition.x - now.x) * back,
                             (r->_tickPosition.y - now.y) * back};
            for (Vec2& corner : world) {
                corner = Vec2{corner.x + shift.x, corner.y + shift.y};
            }
        }
        DrawItem item;
        item.key = SortKey(r->_sortingLayer, r->_sortingOrder);
        item.sequence = r->_sequence;
        item.texture = sprite->texture;
        const Rect uv = sprite->Uv();
        // Listed as top-left, top-right, bottom-right, bottom-left; the corners from WorldCorners
        // are paired with these by index, so both orders must agree.
        const Vec2 uvs[4] = {
            {uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}, {uv.x, uv.YMax()}};
        const Color32 colour = Color32::From(r->_color);
        float minX = std::numeric_limits<float>::max();
        float minY = minX;
        float maxX = std::numeric_limits<float>::lowest();
        float maxY = maxX;
        for (int i = 0; i < 4; ++i) {
            // World y grows upwards and pixel y downwards, hence the minus sign on y only.
            const Vec2 p{centre.x + (world[i].x - eye.x) * ppu,
                         centre.y - (world[i].y - eye.y) * ppu};
            item.corners[i] = Vertex{p, colour, uvs[i]};
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Compares the quad's bounding box with the screen. A rotated sprite near a corner may
        // pass without showing a pixel, but a visible one is not dropped.
        if (maxX < 0.0f || minX > width || maxY < 0.0f || minY > height) {
            ++_stats.spritesCulled;
            continue;
        }
        _items.push_back(item);
    }

    // Sorting small indices avoids moving whole items, each of which carries four vertices.
    _order.resize(_items.size());
    for (std::uint32_t i = 0; i < _order.size(); ++i) {
        _order[i] = i;
    }
    std::sort(_order.begin(), _order.end(), [this](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = _items[a];
        const DrawItem& y = _items[b];
        // std::sort is not stable, so the sequence number settles ties; otherwise overlapping
        // sprites with equal keys could swap places between frames.
        return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
    });

    _vertices.clear();
    _indices.clear();
    TextureId batchTexture;
    // Sends the collected run as one draw call. An empty run sends nothing, which covers the first
    // texture change and a frame without sprites.
    auto flush = [&] {
        if (!_vertices.empty()) {
            _backend->DrawTriangles(batchTexture, _vertices, _indices);
            ++_stats.drawCalls;
            _vertices.clear();
            _indices.clear();
        }
    };
    for (std::uint32_t index : _order) {
        const DrawItem& item = _items[index];
        // Only neighbours in sort order are merged, since the painting order must hold: textures
        // A, A, B, A take three calls.
        if (item.texture != batchTexture) {
            flush();
            batchTexture = item.texture;
        }
        // Taken after a possible flush, because indices count from the start of the current batch.
        // The second quad of a batch has base 4 and gets indices 4, 5, 6, 4, 6, 7.
        const auto base = static_cast<std::int32_t>(_vertices.size());
        _vertices.insert(_vertices.end(), std::begin(item.corners), std::end(item.corners));
        for (std::int32_t k : {0, 1, 2, 0, 2, 3}) {
            _indices.push_back(base + k);
        }
        ++_stats.spritesDrawn;
    }
    flush();
}

void RenderSystem::OverlayList::Insert(OverlayEntry entry) {
    // upper_bound places the entry after those of equal order, so they run in the order they were
    // added.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    entries.insert(at, std::move(entry));
}

Subscription RenderSystem::AddOverlay(Overlay draw, int order) {
    OverlayList& list = *_overlays;
    const std::uint64_t id = ++list.nextId;
    OverlayEntry entry{id, order, std::move(draw), false};
    // One added by an overlay while they run is first drawn next frame.
    if (list.running) {
        list.pending.push_back(std::move(entry));
    } else {
        list.Insert(std::move(entry));
    }
    // The subscription receives a weak pointer, which does not keep the list alive once the system
    // is gone.
    return Subscription(std::weak_ptr<void>(_overlays), &RenderSystem::RemoveOverlay, id);
}

// While overlays run, an entry is only marked: erasing it would shift the indices in RunOverlays
// and could destroy the very function being executed. Entries still pending are not being
// iterated, so they can go at once.
void RenderSystem::RemoveOverlay(void* raw, std::uint64_t id) {
    auto* list = static_cast<OverlayList*>(raw);
    std::erase_if(list->pending, [id](const OverlayEntry& e) { return e.id == id; });
    for (OverlayEntry& e : list->entries) {
        if (e.id == id) {
            e.removed = true;
        }
    }
    if (!list->running) {
        std::erase_if(list->entries, [](const OverlayEntry& e) { return e.removed; });
    }
}

void RenderSystem::RunOverlays() {
    std::shared_ptr<OverlayList> keep = _overlays;
    keep->running = true;
    // Entries only get marked while running, never moved, so indices hold.
    for (std::size_t i = 0; i < keep->entries.size(); ++i) {
        // Checked just before each call, so an overlay removed by an earlier one in the same frame
        // is not drawn.
        if (!keep->entries[i].removed) {
            keep->entries[i].draw(*_backend);
        }
    }
    // Deferred changes are applied only after the loop: marked entries are dropped, then pending
    // ones are inserted at their place by order.
    keep->running = false;
    std::erase_if(keep->entries, [](const OverlayEntry& e) { return e.removed; });
    for (OverlayEntry& e : keep->pending) {
        keep->Insert(std::move(e));
    }
    keep->pending.clear();
}

}  // namespace engine
