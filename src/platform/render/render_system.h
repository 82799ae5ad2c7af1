// Draws the scene once a frame, in the world's Render phase (the last of the
// frame): clears to the main camera's background, draws every enabled
// SpriteRenderer on an active entity sorted by (sorting layer, sorting order,
// first enabled first), skipping those outside the view and batching runs
// that share a texture into one call, then runs the overlays (the UI
// toolkit, screenshot takers) and presents. An engine service; it keeps the
// lists of enabled cameras and sprite renderers. Per frame: one sort of the
// visible sprites and about one backend call per texture change.
#pragma once

#include "platform/core/event.h"
#include "platform/render/render_backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class SpriteRenderer;
class World;

struct RenderSystemOptions {
    // Off for callers that read the frame back or present themselves.
    bool present = true;
    // Off for headless runs, which draw only when someone wants to look
    // (a screenshot): the software rasteriser costs far more than a frame of
    // simulation.
    bool renderEachFrame = true;
};

// What the last frame drew.
struct RenderStats {
    int spritesDrawn = 0;
    int spritesCulled = 0;
    int drawCalls = 0;  // sprite batches, not counting overlays
};

class RenderSystem final {
public:
    using Overlay = std::function<void(RenderBackend&)>;

    RenderSystem(World& world, RenderBackend& backend, RenderSystemOptions options = {});
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Adds a render system to the world as a service, drawing in its Render
    // phase. The backend must outlive the world.
    static RenderSystem* Attach(World& world, RenderBackend& backend,
                                RenderSystemOptions options = {});

    // Draws one frame now (what the Render phase calls).
    void RenderFrame();

    // Runs draw after the sprites of every frame, lower order first, equal
    // orders in the order added; drawing stops when the subscription dies.
    [[nodiscard]] Subscription AddOverlay(Overlay draw, int order = 0);

    bool PresentsFrames() const { return _options.present; }
    void SetPresentsFrames(bool present) { _options.present = present; }
    bool RendersEachFrame() const { return _options.renderEachFrame; }
    void SetRendersEachFrame(bool each) { _options.renderEachFrame = each; }
    RenderBackend& Backend() const { return *_backend; }

    // Interpolated drawing for a world run in fixed ticks: before each tick
    // CaptureTickPositions keeps where every sprite stands; a frame then
    // draws each sprite that far from the last tick towards the current one
    // (alpha 1: where it is now). Only positions are blended; sprites shown
    // after the capture draw where they are.
    void CaptureTickPositions();
    void SetInterpolation(float alpha) { _interpolation = alpha; }
    const RenderStats& Stats() const { return _stats; }

    // Kept by the components themselves as they are enabled and disabled.
    void Register(SpriteRenderer* renderer);
    void Unregister(SpriteRenderer* renderer);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    const std::vector<Camera*>& Cameras() const { return _cameras; }

private:
    struct DrawItem {
        std::int64_t key;  // layer and order, packed
        std::uint64_t sequence;
        TextureId texture;
        Vertex corners[4];
    };
    struct OverlayEntry {
        std::uint64_t id;
        int order;
        Overlay draw;
        bool removed;
    };
    // Shared with the subscriptions, which may outlive the system.
    struct OverlayList {
        std::vector<OverlayEntry> entries;  // sorted by order, then by addition
        std::vector<OverlayEntry> pending;  // added while overlays were running
        std::uint64_t nextId = 0;
        bool running = false;
        void Insert(OverlayEntry entry);
    };
    static void RemoveOverlay(void* list, std::uint64_t id);

    void DrawSprites(const Camera& camera, PixelSize screen);
    void RunOverlays();

    World* _world;
    RenderBackend* _backend;
    RenderSystemOptions _options;
    RenderStats _stats;
    std::vector<SpriteRenderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::uint64_t _nextSequence = 1;
    std::uint64_t _tickCapture = 0;
    float _interpolation = 1.0f;
    std::shared_ptr<OverlayList> _overlays;

    // Reused from frame to frame.
    std::vector<DrawItem> _items;
    std::vector<std::uint32_t> _order;
    std::vector<Vertex> _vertices;
    std::vector<std::int32_t> _indices;
};

}  // namespace engine
