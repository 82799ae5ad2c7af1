/*
 * Draws the ad screen from plain coloured rectangles and turns taps into a close request. Attach
 * gives the drawing to the network and adds an input hook; Show registers the draw callback and
 * Hide drops it. Layout and hit test share one reference space, so they agree at any output size.
 */
#include "platform/services/render_ad_overlay.h"

#include "platform/input/input.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"

#include <array>

namespace engine {
namespace {

constexpr Vec2 kReference{1920.0f, 1080.0f};
constexpr int kOverlayOrder = 1'000'000;  // above every other overlay

// Each axis is scaled on its own, so the layout stretches to fill other aspect ratios. The
// rectangle is two triangles sharing the diagonal from min to max.
void Quad(RenderBackend& backend, Vec2 scale, Vec2 min, Vec2 max, Color32 colour) {
    const Vec2 a{min.x * scale.x, min.y * scale.y};
    const Vec2 b{max.x * scale.x, max.y * scale.y};
    const std::array<Vertex, 6> v{{{{a.x, a.y}, colour, {}},
                                   {{b.x, a.y}, colour, {}},
                                   {{b.x, b.y}, colour, {}},
                                   {{a.x, a.y}, colour, {}},
                                   {{b.x, b.y}, colour, {}},
                                   {{a.x, b.y}, colour, {}}}};
    backend.DrawTriangles(TextureId{}, v);
}

}  // namespace

void RenderAdOverlay::Attach(World& world, AdNetwork& network) {
    auto overlay = std::make_unique<RenderAdOverlay>(world, network);
    RenderAdOverlay* raw = overlay.get();
    network.SetOverlay(std::move(overlay));
    world.AddPhaseHook(FramePhase::Input, [&network, raw] {
        // Only while this drawing is still the network's.
        if (network.Overlay() == raw && network.Showing() && raw->_shown) {
            raw->ReadInput();
        }
    });
}

void RenderAdOverlay::Show(std::string_view, float seconds) {
    _seconds = seconds;
    _secondsLeft = seconds;
    _shown = true;
    // Without a render system nothing is drawn, but the ad still counts as shown and can be
    // closed.
    if (auto* render = _world->GetService<RenderSystem>()) {
        _drawing = render->AddOverlay([this](RenderBackend& b) { Draw(b); }, kOverlayOrder);
    }
}

void RenderAdOverlay::Hide() {
    _shown = false;
    _drawing.Reset();
}

void RenderAdOverlay::ReadInput() {
    Input* input = _world->GetService<Input>();
    if (input == nullptr) {
        return;
    }
    bool close = input->BackPressed();
    // Avoids dividing by zero before the screen size is known; the back key works regardless.
    if (input->ScreenWidth() > 0 && input->ScreenHeight() > 0) {
        const Vec2 toReference{kReference.x / static_cast<float>(input->ScreenWidth()),
                               kReference.y / static_cast<float>(input->ScreenHeight())};
        for (int i = 0; i < input->TouchCount(); ++i) {
            const Touch t = input->GetTouch(i);
            const Vec2 p{t.position.x * toReference.x, t.position.y * toReference.y};
            // Only a touch that starts inside the box counts, edges included. On a 1280 x 720
            // screen the factor is 1.5, so a tap at (1200, 60) becomes (1800, 90) and hits.
            if (t.phase == TouchPhase::Began && p.x >= kCloseMin.x && p.x <= kCloseMax.x &&
                p.y >= kCloseMin.y && p.y <= kCloseMax.y) {
                close = true;
            }
        }
    }
    if (close) {
        _network->CloseAd();
    }
}

void RenderAdOverlay::Draw(RenderBackend& backend) const {
    const PixelSize size = backend.OutputSize();
    const Vec2 scale{static_cast<float>(size.width) / kReference.x,
                     static_cast<float>(size.height) / kReference.y};
    Quad(backend, scale, {0.0f, 0.0f}, kReference, {12, 14, 22, 235});
    Quad(backend, scale, {160.0f, 420.0f}, {1760.0f, 660.0f}, {40, 46, 70, 255});
    // A zero duration counts as finished, which avoids the division. With 7.5 of 30 seconds left,
    // done is 0.75 and the bright bar runs from 160 to 1360.
    const float done = _seconds > 0.0f ? 1.0f - _secondsLeft / _seconds : 1.0f;
    Quad(backend, scale, {160.0f, 990.0f}, {1760.0f, 1030.0f}, {60, 60, 70, 255});
    Quad(backend, scale, {160.0f, 990.0f}, {160.0f + 1600.0f * done, 1030.0f},
         {230, 230, 240, 255});
    const bool earned = _secondsLeft <= 0.0f;
    Quad(backend, scale, kCloseMin, kCloseMax,
         earned ? Color32{60, 190, 90, 255} : Color32{150, 150, 160, 255});
}

}  // namespace engine
