// Draws the UI through the render backend: an overlay of the RenderSystem
// (after the sprites) that asks the UiSystem for the frame's draw list and
// turns it into textured triangles, clip rectangles, and backdrops (the
// frame read back, blurred at quarter resolution, drawn under the tint).
// It uploads UI bitmaps when first drawn or changed and releases them when
// they die. World-space canvases are seen through Camera::Main. The world
// owns it (Attach); the backend must outlive the world.
#pragma once

#include "platform/core/event.h"
#include "platform/math/affine.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui_bitmap.h"
#include "platform/ui/ui_draw_list.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class RenderSystem;
class World;
}  // namespace engine

namespace engine::ui {

class UiRenderer final {
public:
    // Overlay order of the UI: above sprites, below screenshot takers.
    static constexpr int kOverlayOrder = 100;

    static UiRenderer* Attach(World& world, RenderSystem& render);
    // How world-space canvases land on the screen through an orthographic,
    // unrotated camera (what Attach gives the UI system for the main camera).
    static void CameraToScreen(const Camera& camera, Affine& out);
    UiRenderer(World& world, RenderBackend& backend);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds and draws this frame's UI.
    void Draw();
    // Draws a list already built.
    void Submit(const UiDrawList& list);

    const UiDrawList& LastDrawList() const { return _list; }
    // Whether backdrops are blurred (needs a backend that reads back). On by
    // default: reading back and blurring a 1920 × 1080 software frame costs
    // tens of milliseconds, so it is done once when a popup's backdrop
    // appears (or the screen size changes) and reused while it stays
    // (bench/ui_bench BM_BlurBackdropFullScreen).
    bool BlurEnabled() const { return _blur; }
    void SetBlurEnabled(bool blur) { _blur = blur; }

private:
    TextureId TextureFor(const UiTexture& texture);
    void DrawBackdrop(const UiDrawCommand& c);

    World* _world;
    RenderBackend* _backend;
    Subscription _overlay;
    UiDrawList _list;
    std::vector<Vertex> _vertices;
    bool _blur = true;
    // The blurred frame behind each backdrop of the last frame, in draw order.
    struct BlurredFrame {
        std::unique_ptr<UiBitmap> bitmap;
        PixelSize screen{};
        float radius = 0.0f;
    };
    std::vector<BlurredFrame> _backdrops;
    std::size_t _backdropsThisFrame = 0;
    std::vector<float> _scratch;
};

}  // namespace engine::ui
