/*
 * Replays a finished UI draw list, command by command, on the render backend. Attach hooks Draw
 * into the render system's overlays; Draw passes the output size to the UiSystem, has it fill
 * _list and gives that to Submit. Submit finds textures through TextureFor and sends backdrop
 * commands to DrawBackdrop, which reads back what earlier commands drew, so the order of commands
 * must be kept. Blurred pictures live in _backdrops, one slot per backdrop in draw order, and
 * Submit cuts that list to the number it met.
 */
#include "platform/ui/ui_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Rounds outward, so a pixel the rectangle only partly covers stays inside the clip: x 10.2 with
// width 5.5 ends at 15.7 and gives x 10, width 6. A negative extent becomes zero.
PixelRect ToPixels(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x));
    const int y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.XMax()));
    const int y1 = static_cast<int>(std::ceil(r.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// One pass of a box blur of radius r over rows (stride 1) or columns,
// on float RGBA, in place through scratch.
void BoxBlur(std::vector<float>& px, std::vector<float>& tmp, int w, int h, int r, bool rows) {
    tmp.resize(px.size());
    const int n = rows ? w : h;
    const int lines = rows ? h : w;
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        // Index of the first channel of pixel i on this line. Clamping i repeats the edge pixel
        // beyond both ends, so the window holds 2r + 1 samples even at the border.
        auto at = [&](int i) {
            const int c = std::clamp(i, 0, n - 1);
            return static_cast<std::size_t>(rows ? (line * w + c) : (c * w + line)) * 4;
        };
        float sum[4] = {0, 0, 0, 0};
        for (int i = -r; i <= r; ++i) {
            for (int k = 0; k < 4; ++k) {
                sum[k] += px[at(i) + static_cast<std::size_t>(k)];
            }
        }
        // The window slides: after writing pixel i, the sample entering at i + r + 1 is added and
        // the one leaving at i - r subtracted, so the cost does not grow with r. With r = 1 and
        // values 0, 0, 8, 0 the sums are 0, 8, 8, 8, each then divided by 3.
        for (int i = 0; i < n; ++i) {
            const std::size_t o = at(i);
            for (int k = 0; k < 4; ++k) {
                tmp[o + static_cast<std::size_t>(k)] = sum[k] * inv;
                sum[k] += px[at(i + r + 1) + static_cast<std::size_t>(k)] -
                          px[at(i - r) + static_cast<std::size_t>(k)];
            }
        }
    }
    // The result ends up in px, and tmp keeps a buffer of the same size for the next pass.
    px.swap(tmp);
}

}  // namespace

// The UiSystem must already be a service of the world for the camera view to be installed, as it
// is looked up once here; Draw looks it up again each frame.
UiRenderer* UiRenderer::Attach(World& world, RenderSystem& render) {
    UiRenderer* r = world.AddService(std::make_unique<UiRenderer>(world, render.Backend()));
    r->_overlay = render.AddOverlay([r](RenderBackend&) { r->Draw(); }, kOverlayOrder);
    if (auto* ui = world.GetService<UiSystem>()) {
        World* w = &world;
        ui->SetWorldView([w](Affine& out) {
            // The main camera is looked up on each call, so a change of camera is followed. False
            // tells the UI system that there is no view, and out is left untouched.
            Camera* camera = Camera::Main(*w);
            if (camera == nullptr) {
                return false;
            }
            CameraToScreen(*camera, out);
            return true;
        });
    }
    return r;
}

void UiRenderer::CameraToScreen(const Camera& camera, Affine& out) {
    // Orthographic and unrotated: an affine map, read off three points.
    const Vec3 o = camera.WorldToScreenPoint({0, 0, 0});
    const Vec3 x = camera.WorldToScreenPoint({1, 0, 0});
    const Vec3 y = camera.WorldToScreenPoint({0, 1, 0});
    // Each matrix column is where a unit axis lands minus where the origin lands. If the origin
    // maps to (960, 540) and (0, 1, 0) to (960, 440), the second column is (0, -100) and the
    // translation (960, 540).
    out = Affine{};
    out.m[0][0] = x.x - o.x;
    out.m[1][0] = x.y - o.y;
    out.m[0][1] = y.x - o.x;
    out.m[1][1] = y.y - o.y;
    out.t = {o.x, o.y, 0.0f};
}

UiRenderer::UiRenderer(World& world, RenderBackend& backend) : _world(&world), _backend(&backend) {}

void UiRenderer::Draw() {
    UiSystem* ui = _world->GetService<UiSystem>();
    if (ui == nullptr) {
        return;
    }
    const PixelSize out = _backend->OutputSize();
    // The size goes in before the list is built, so a resized output reaches the UI in the same
    // frame.
    ui->SetScreenSize({static_cast<float>(out.width), static_cast<float>(out.height)});
    ui->BuildDrawList(_list);
    Submit(_list);
}

// Gives the backend texture for a UI texture, uploading its bitmap if needed. An external id wins
// over a bitmap. With neither, or when the upload fails, the empty id is returned.
TextureId UiRenderer::TextureFor(const UiTexture& texture) {
    if (texture.external != 0) {
        return TextureId{texture.external};
    }
    const UiBitmap* bitmap = texture.bitmap;
    if (bitmap == nullptr) {
        return {};
    }
    UiBitmap::Upload& up = bitmap->BackendUpload();
    // A zero texture id means not uploaded yet; equal versions mean the pixels have not been
    // marked changed since the last upload.
    if (up.texture != 0 && up.version == bitmap->Version()) {
        return TextureId{up.texture};
    }
    if (up.texture != 0) {
        const RenderStatus s = _backend->UpdateTexture(TextureId{up.texture},
                                                       {0, 0, bitmap->Width(), bitmap->Height()},
                                                       bitmap->Pixels(), bitmap->Width() * 4);
        if (s.Ok()) {
            up.version = bitmap->Version();
            return TextureId{up.texture};
        }
        // When the update is refused, the old texture is dropped and a new one is created below
        // from the same pixels.
        _backend->DestroyTexture(TextureId{up.texture});
        up.texture = 0;
    }
    RenderResult<TextureId> made =
        _backend->CreateTexture(bitmap->Width(), bitmap->Height(), bitmap->Pixels());
    if (!made.Ok()) {
        return {};
    }
    up.texture = made.Value().value;
    up.version = bitmap->Version();
    // The callback holds the backend and the id by value, not this renderer, so a bitmap may
    // outlive the renderer but not the backend. Setting it again after a re-creation replaces the
    // callback that named the old id.
    RenderBackend* backend = _backend;
    const std::uint32_t id = up.texture;
    bitmap->SetRelease([backend, id] { backend->DestroyTexture(TextureId{id}); });
    return made.Value();
}

void UiRenderer::Submit(const UiDrawList& list) {
    _backdropsThisFrame = 0;
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    std::optional<Rect> currentClip;
    bool clipSet = false;
    for (const UiDrawCommand& c : list.Commands()) {
        if (c.kind == UiDrawCommand::Kind::Backdrop) {
            // A backdrop is drawn without a clip. Resetting currentClip as well makes the next
            // clipped command set its rectangle again, even if it is the same as before.
            if (clipSet) {
                _backend->SetClipRect(std::nullopt);
                clipSet = false;
                currentClip.reset();
            }
            DrawBackdrop(c);
            continue;
        }
        // The backend is called only when the clip differs from the one in force.
        if (c.clip != currentClip || (!clipSet && c.clip)) {
            _backend->SetClipRect(c.clip ? std::optional<PixelRect>(ToPixels(*c.clip))
                                         : std::nullopt);
            currentClip = c.clip;
            clipSet = c.clip.has_value();
        }
        // Each command's vertices are gathered so indices start at zero.
        _vertices.clear();
        std::vector<std::int32_t> local;
        local.reserve(c.indexCount);
        std::int32_t lo = indices[c.firstIndex];
        std::int32_t hi = lo;
        for (std::uint32_t i = 0; i < c.indexCount; ++i) {
            lo = std::min(lo, indices[c.firstIndex + i]);
            hi = std::max(hi, indices[c.firstIndex + i]);
        }
        // The draw list appends the vertices of a command in one run, so copying lo to hi takes
        // just its own. A quad with indices 4, 5, 6, 4, 6, 7 copies vertices 4 to 7 and is drawn
        // with 0, 1, 2, 0, 2, 3.
        for (std::int32_t v = lo; v <= hi; ++v) {
            const UiVertex& u = vertices[static_cast<std::size_t>(v)];
            _vertices.push_back({u.position, Color32::From(u.color), u.uv});
        }
        for (std::uint32_t i = 0; i < c.indexCount; ++i) {
            local.push_back(indices[c.firstIndex + i] - lo);
        }
        _backend->DrawTriangles(TextureFor(c.texture), _vertices, local);
    }
    // The clip must not leak into whatever is drawn after the UI.
    if (clipSet) {
        _backend->SetClipRect(std::nullopt);
    }
    // A backdrop missing from this frame (its popup closed) is blurred
    // afresh when one is shown again.
    _backdrops.resize(_backdropsThisFrame);
}

void UiRenderer::DrawBackdrop(const UiDrawCommand& c) {
    auto drawRect = [&](TextureId texture, Rect area, Rect uv, Color tint) {
        const Color32 col = Color32::From(tint);
        // Corners run clockwise from the top left, y down, and the two triangles share the
        // diagonal from corner 0 to corner 2.
        const Vertex v[4] = {{{area.x, area.y}, col, {uv.x, uv.y}},
                             {{area.XMax(), area.y}, col, {uv.XMax(), uv.y}},
                             {{area.XMax(), area.YMax()}, col, {uv.XMax(), uv.YMax()}},
                             {{area.x, area.YMax()}, col, {uv.x, uv.YMax()}}};
        const std::int32_t idx[6] = {0, 1, 2, 0, 2, 3};
        _backend->DrawTriangles(texture, v, idx);
    };
    const PixelSize out = _backend->OutputSize();
    const std::size_t slot = _backdropsThisFrame++;
    // Growing the vector can move its elements, so this comes before the reference to the slot is
    // taken.
    if (_backdrops.size() <= slot) {
        _backdrops.resize(slot + 1);
    }
    BlurredFrame& kept = _backdrops[slot];
    const float fw = static_cast<float>(out.width);
    const float fh = static_cast<float>(out.height);
    // The blurred picture covers the whole screen, so the area is sampled at its own share of it:
    // x 480 and width 960 on a 1920 wide screen give u 0.25 and width 0.5. A backdrop that moves
    // can therefore keep using the same blur.
    const Rect uv{c.area.x / fw, c.area.y / fh, c.area.width / fw, c.area.height / fh};
    // The frame behind an open popup is blurred once: while the same
    // backdrop stays at the same screen size and radius, the blur is reused.
    if (_blur && kept.bitmap != nullptr && kept.screen.width == out.width &&
        kept.screen.height == out.height && kept.radius == c.blurRadius) {
        drawRect(TextureFor({kept.bitmap.get(), 0}), c.area, uv, Color::White());
        drawRect({}, c.area, {0, 0, 1, 1}, c.tint);
        return;
    }
    // Frees the stale picture and, through its release callback, its texture. If no blur is made
    // below, the slot stays empty and the next frame tries again.
    kept = {};
    if (_blur && c.blurRadius > 0.5f && out.width > 0 && out.height > 0) {
        RenderResult<engine::Image> frame = _backend->ReadPixels();
        if (frame.Ok() && !frame.Value().Empty()) {
            const engine::Image& img = frame.Value();
            // Quarter resolution: a blur hides the detail anyway, and it is
            // sixteen times less work.
            constexpr int kDown = 4;
            // 1920 × 1080 becomes 480 × 270. Integer division drops up to three leftover columns
            // and rows at the right and bottom.
            const int w = std::max(1, img.width / kDown);
            const int h = std::max(1, img.height / kDown);
            std::vector<float> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Averages a block of 4 × 4 source pixels per channel, keeping the 0..255
                    // scale.
                    float sum[4] = {0, 0, 0, 0};
                    for (int dy = 0; dy < kDown; ++dy) {
                        const std::uint8_t* row =
                            img.pixels.data() + (static_cast<std::size_t>(y * kDown + dy) *
                                                     static_cast<std::size_t>(img.width) +
                                                 static_cast<std::size_t>(x * kDown)) *
                                                    4;
                        for (int dx = 0; dx < kDown; ++dx) {
                            for (int k = 0; k < 4; ++k) {
                                sum[k] += row[dx * 4 + k];
                            }
                        }
                    }
                    float* o =
                        px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)) *
                                        4;
                    for (int k = 0; k < 4; ++k) {
                        o[k] = sum[k] / (kDown * kDown);
                    }
                }
            }
            // Three box passes each way approximate a Gaussian.
            const int r = std::max(1, static_cast<int>(std::lround(c.blurRadius / kDown / 2.0f)));
            // The radius is scaled to the small picture and halved, because repeated passes widen
            // the blur: 24 screen pixels give r = 3, a box 7 pixels wide. Rows followed by columns
            // make each pass a square box.
            for (int pass = 0; pass < 3; ++pass) {
                BoxBlur(px, _scratch, w, h, r, true);
                BoxBlur(px, _scratch, w, h, r, false);
            }
            kept.bitmap = std::make_unique<UiBitmap>(w, h);
            kept.screen = out;
            kept.radius = c.blurRadius;
            std::uint8_t* dst = kept.bitmap->Pixels();
            // Averages of bytes stay within 0..255, so rounding needs no clamp. Alpha is forced to
            // opaque so that the blur fully hides the sharp frame under it.
            for (std::size_t i = 0; i < px.size(); i += 4) {
                dst[i] = static_cast<std::uint8_t>(std::lround(px[i]));
                dst[i + 1] = static_cast<std::uint8_t>(std::lround(px[i + 1]));
                dst[i + 2] = static_cast<std::uint8_t>(std::lround(px[i + 2]));
                dst[i + 3] = 255;
            }
            kept.bitmap->MarkChanged();
            drawRect(TextureFor({kept.bitmap.get(), 0}), c.area, uv, Color::White());
        }
    }
    // The tint is laid on last, and also when blurring is off, the radius is at most 0.5 or the
    // read-back failed; the panel then shows the tint alone.
    drawRect({}, c.area, {0, 0, 1, 1}, c.tint);
}

}  // namespace engine::ui
