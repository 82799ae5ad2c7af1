/*
 * Turns the registered canvases into one ordered draw list and answers hit tests against the same
 * tree. Install hooks the Input phase, where finished sprites are added, a dirty layout is rebuilt
 * and pointers are handled after that; BuildDrawList checks the layout again before drawing.
 * Drawing and hit testing share Walk, which carries clip and group state down the hierarchy, and
 * CanvasToScreen, which gives both the same matrix. The layout flag ties it together: a new size
 * or a new canvas sets it, and UpdateLayout clears it.
 */
#include "platform/ui/ui_system.h"

#include "platform/input/input.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_writer.h"
#include "platform/ui/ui_sprite_set.h"

#include <algorithm>

namespace engine::ui {

namespace {

// The x and y of an affine restricted to the z = 0 plane, inverted.
bool InvertPlanar(const Affine& m, Vec2 screen, Vec2& local) {
    // Cramer's rule on the 2 × 2 part. With y flipped on a 1080-high screen (a 1, d -1, t.y 1080),
    // screen (100, 80) gives x 100, y -1000, det -1, so local (100, 1000).
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
    const float det = a * d - b * c;
    // A rect scaled to nothing or turned edge-on has no inverse; local is left as it was.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const float x = screen.x - m.t.x;
    const float y = screen.y - m.t.y;
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

// No clip yet means b alone. Disjoint inputs collapse to zero size instead of a negative one: x
// spans 0..100 and 150..200 give lo 150, hi 100, and the max makes it 150..150.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    const Vec2 lo{std::max(a->x, b.x), std::max(a->y, b.y)};
    const Vec2 hi{std::min(a->XMax(), b.XMax()), std::min(a->YMax(), b.YMax())};
    return Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

}  // namespace

// A second call returns the service already there, so the phase hook is never added twice. The
// hook keeps plain pointers to the services, which the world has to keep alive as long as it runs
// the hook.
UiSystem& UiSystem::Install(World& world) {
    if (UiSystem* existing = world.GetService<UiSystem>()) {
        return *existing;
    }
    UiSystem* ui = world.AddService(std::make_unique<UiSystem>(world));
    ui->_sprites = world.AddService(std::make_unique<UiSpriteSet>());
    EventSystem* events = world.AddService(std::make_unique<EventSystem>(*ui));
    events->SetPointerSource(InputPointerSource(world));
    world.AddPhaseHook(FramePhase::Input, [ui, events] {
        // Sprites come first and layout second, so pointers are tested against up-to-date rects. A
        // resize noticed by the pointer source marks the layout dirty again, and BuildDrawList
        // picks that up.
        ui->Sprites().AddFinishedLoads();
        ui->UpdateLayout();
        events->Process();
    });
    return *ui;
}

PointerSource UiSystem::InputPointerSource(World& world) {
    // The mouse hovers only while it really moves between presses: on a
    // phone the "mouse" position is just where the last finger lifted, and
    // a button must not stay highlighted there.
    struct Hover {
        // A position that stands for "no mouse reading yet".
        Vec2 last{-1.0f, -1.0f};
        bool moving = false;
    };
    // Shared, so that copies of the returned closure keep one hover state.
    auto hover = std::make_shared<Hover>();
    return [&world, hover](std::vector<PointerInput>& pointers, float& wheel) {
        Input* input = world.GetService<Input>();
        if (input == nullptr) {
            return;
        }
        if (auto* ui = world.GetService<UiSystem>();
            ui != nullptr && input->ScreenWidth() > 0 && input->ScreenHeight() > 0) {
            ui->SetScreenSize({static_cast<float>(input->ScreenWidth()),
                               static_cast<float>(input->ScreenHeight())});
        }
        bool mouseTouch = false;
        for (int i = 0; i < input->TouchCount(); ++i) {
            const Touch t = input->GetTouch(i);
            if (t.phase == TouchPhase::Canceled) {
                continue;  // vanishes: lets go without a click
            }
            // An ended touch is still reported once, as not down, so the release is seen at its
            // last position.
            const bool down = t.phase != TouchPhase::Ended;
            pointers.push_back({t.fingerId, t.position, down, false});
            mouseTouch = mouseTouch || t.fingerId == Input::kMouseFingerId;
        }
        const Vec2 mouse = input->MousePosition();
        if (input->TouchCount() > 0) {
            hover->moving = false;
        } else if (mouse != hover->last) {
            // The first reading counts as movement unless it is (0, 0), which may just be an unset
            // mouse. Once true, this stays true while the mouse rests, until a touch clears it.
            hover->moving = hover->last != Vec2{-1.0f, -1.0f} || mouse != Vec2{};
        }
        // Recorded during touches too, so the spot where a finger lifted does not look like
        // movement on the next frame.
        hover->last = mouse;
        if (!mouseTouch && hover->moving) {
            pointers.push_back({Input::kMouseFingerId, mouse, false, true});
        }
        wheel = input->GetAxis("Mouse ScrollWheel") / Input::kWheelAxisPerNotch;
    };
}

UiSystem::UiSystem(World& world) : _world(&world) {}

void UiSystem::SetScreenSize(Vec2 pixels) {
    // Refusing zero and negative sizes keeps _screen positive, which the divisions in
    // ScreenToReference and PlaceCanvas depend on.
    if (pixels != _screen && pixels.x > 0 && pixels.y > 0) {
        _screen = pixels;
        _layoutDirty = true;
    }
}

float UiSystem::ScreenScale() const {
    // The smaller ratio lets the whole reference area fit. At 2400 × 1080 the ratios are 1.25 and
    // 1, so the scale is 1 and the canvas gets wider instead of its content growing.
    return std::min(_screen.x / Canvas::kReferenceResolution.x,
                    _screen.y / Canvas::kReferenceResolution.y);
}

Vec2 UiSystem::ScreenToReference(Vec2 screen) const {
    // Each axis has its own ratio, unlike ScreenScale: on a 2400-pixel-wide screen, x 1200 becomes
    // 960.
    return {screen.x * Canvas::kReferenceResolution.x / _screen.x,
            screen.y * Canvas::kReferenceResolution.y / _screen.y};
}

Vec2 UiSystem::ReferenceToScreen(Vec2 reference) const {
    return {reference.x * _screen.x / Canvas::kReferenceResolution.x,
            reference.y * _screen.y / Canvas::kReferenceResolution.y};
}

// Sequence numbers only grow and are not reused, so they settle ties in DrawOrder by registration.
// Placing the canvas here gives it a valid rect before the next layout pass.
std::uint64_t UiSystem::Register(Canvas* canvas) {
    const std::uint64_t seq = _nextSequence++;
    _canvases.push_back({canvas, seq});
    _layoutDirty = true;
    PlaceCanvas(*canvas);
    return seq;
}

// Entries are plain pointers, so a canvas has to be removed before it is destroyed. Removing an
// unknown one does nothing.
void UiSystem::Unregister(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const Entry& e) { return e.canvas == canvas; });
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
    std::vector<Entry> roots;
    for (const Entry& e : _canvases) {
        if (e.canvas->IsSortingRoot()) {
            roots.push_back(e);
        }
    }
    // World-space canvases draw before overlays whatever their sorting order: (0, 5, …) sorts
    // before (1, 0, …). The unique sequence makes the result the same every time although
    // std::sort is not stable.
    auto key = [](const Entry& e) {
        const bool overlay = e.canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
        return std::tuple(overlay ? 1 : 0, e.canvas->SortingOrder(), e.sequence);
    };
    std::sort(roots.begin(), roots.end(),
              [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (const Entry& e : roots) {
        out.push_back(e.canvas);
    }
    return out;
}

bool UiSystem::CanvasToScreen(const Canvas& canvas, Affine& out) const {
    // The climb goes on to the top, so the outermost enabled canvas decides the render mode for
    // everything nested in it.
    const Canvas* root = &canvas;
    for (Entity* e = canvas.GetEntity().Parent(); e != nullptr; e = e->Parent()) {
        if (auto* c = e->GetComponent<Canvas>(); c != nullptr && c->Enabled()) {
            root = c;
        }
    }
    if (root->GetRenderMode() == Canvas::RenderMode::WorldSpace) {
        return _worldView && _worldView(out);
    }
    // Overlay canvases' world space is screen pixels with y up.
    out = Affine{};
    // Screen y becomes height minus world y: on a 1080-high screen, y 100 lands at 980.
    out.m[1][1] = -1.0f;
    out.t = {0.0f, _screen.y, 0.0f};
    return true;
}

// Inverts the full local-to-screen matrix, so rotation and scale are undone as well. Returns false
// without a canvas or view, or when the rect is edge-on to the screen.
bool UiSystem::ScreenToLocal(const RectTransform& rt, Vec2 screen, Vec2& local) const {
    Canvas* canvas = rt.GetComponentInParent<Canvas>(true);
    Affine toScreen;
    if (canvas == nullptr || !CanvasToScreen(*canvas, toScreen)) {
        return false;
    }
    return InvertPlanar(toScreen * rt.GetEntity().GetTransform().WorldMatrix(), screen, local);
}

bool UiSystem::LocalToScreen(const RectTransform& rt, Vec2 local, Vec2& screen) const {
    Canvas* canvas = rt.GetComponentInParent<Canvas>(true);
    Affine toScreen;
    if (canvas == nullptr || !CanvasToScreen(*canvas, toScreen)) {
        return false;
    }
    screen = (toScreen * rt.GetEntity().GetTransform().WorldMatrix())
                 .TransformPoint({local.x, local.y, 0.0f})
                 .XY();
    return true;
}

// Marks made during a rebuild are dropped, otherwise the rebuild's own changes could ask for
// another pass every frame.
void UiSystem::MarkLayoutDirty() {
    if (!_rebuilding) {
        _layoutDirty = true;
    }
}

void UiSystem::PlaceCanvas(Canvas& canvas) {
    RectTransform* rt = canvas.GetRectTransform();
    // Only a root canvas is sized to the screen; nested ones return here.
    if (rt == nullptr || canvas.RootCanvas() != &canvas) {
        return;
    }
    if (canvas.GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
        const float scale = ScreenScale();
        Transform& t = canvas.GetEntity().GetTransform();
        rt->SetPivot({0.5f, 0.5f});
        // Dividing by the scale gives the size in canvas units: a 960 × 540 screen has scale 0.5,
        // so the canvas is 1920 × 1080 units, centred at (480, 270).
        rt->SetSizeDelta(_screen / scale);
        const Vec3 position{_screen.x * 0.5f, _screen.y * 0.5f, 0.0f};
        if (t.LocalPosition() != position) {
            t.SetLocalPosition(position);
        }
        if (t.LocalScale() != Vec3{scale, scale, 1.0f}) {
            t.SetLocalScale({scale, scale, 1.0f});
        }
        if (t.LocalEulerAngles() != Vec3{}) {
            t.SetLocalEulerAngles({});
        }
    }
    // World-space canvases come here too, keeping their own size and position.
    rt->ApplyTree();
}

void UiSystem::UpdateCanvasGeometry() {
    for (const Entry& e : _canvases) {
        PlaceCanvas(*e.canvas);
    }
}

void UiSystem::UpdateLayout() {
    // A frame where nothing moved, resized, appeared or hid costs nothing.
    if (!_layoutDirty) {
        return;
    }
    UpdateCanvasGeometry();
    // Cleared after placing the canvases, so marks made by that step are dropped, but before the
    // rebuild, so a resize during it still gets a pass next time.
    _layoutDirty = false;
    for (const Entry& e : _canvases) {
        if (e.canvas->RootCanvas() == e.canvas) {
            if (RectTransform* rt = e.canvas->GetRectTransform()) {
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
            }
        }
    }
}

std::optional<Rect> UiSystem::ScreenBounds(const RectTransform& rt,
                                           const Affine& canvasToScreen) const {
    // The result is an upright box around the corners: a 100 × 100 square turned by 45 degrees
    // gives about 141 × 141. It always holds a value, which is why callers dereference it
    // unchecked.
    const auto corners = rt.WorldCorners();
    Vec2 lo{1e30f, 1e30f};
    Vec2 hi{-1e30f, -1e30f};
    for (const Vec3& c : corners) {
        const Vec2 p = canvasToScreen.TransformPoint(c).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

// Visits an entity's graphics before its children, so children draw on top. The state is passed by
// value: a group or clip reaches the subtree below but not the siblings.
template <typename Visit>
void UiSystem::Walk(Entity& entity, const Entity& root, WalkState state, Visit& visit) {
    if (!entity.ActiveInHierarchy()) {
        return;
    }
    // The starting entity is exempt, or a nested canvas with its own sorting would stop its own
    // walk at once.
    if (&entity != &root) {
        if (auto* c = entity.GetComponent<Canvas>();
            c != nullptr && c->Enabled() && c->OverrideSorting()) {
            return;  // drawn on its own
        }
    }
    if (auto* group = entity.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        state.group = group->Combine(state.group);
    }
    RectTransform* rt = entity.GetComponent<RectTransform>();
    if (rt != nullptr) {
        for (std::size_t i = 0; i < entity.ComponentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(entity.GetComponentAt(i));
            if (g != nullptr && g->Enabled() && !g->IsBeingDestroyed()) {
                visit(*g, *rt, state);
            }
        }
        // Worked out after the entity's own graphics were visited, so a mask's graphic is cut by
        // its ancestors' clips but not by its own rect.
        bool clips = false;
        if (auto* m = entity.GetComponent<RectMask2D>(); m != nullptr && m->Enabled()) {
            clips = true;
        }
        if (auto* m = entity.GetComponent<Mask>(); m != nullptr && m->Enabled()) {
            clips = true;
        }
        if (clips) {
            state.clip = Intersect(state.clip, *ScreenBounds(*rt, state.canvasToScreen));
        }
    }
    for (std::size_t i = 0; i < entity.ChildCount(); ++i) {
        Walk(*entity.GetChild(i), root, state, visit);
    }
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    // Catches changes made since the Input phase, so the frame is drawn with current rects.
    UpdateLayout();
    out.Clear();
    const Rect screenRect{0.0f, 0.0f, _screen.x, _screen.y};
    for (Canvas* canvas : DrawOrder()) {
        WalkState state;
        if (!CanvasToScreen(*canvas, state.canvasToScreen)) {
            continue;
        }
        // A nested canvas drawn on its own starts a fresh walk, so the fading of the groups above
        // it has to be fetched here.
        if (canvas->GetEntity().Parent() != nullptr) {
            state.group = CanvasGroup::Effective(*canvas->GetEntity().Parent());
        }
        auto visit = [&](Graphic& g, RectTransform& rt, const WalkState& s) {
            if (s.group.alpha <= 0.0f) {
                return;
            }
            // A hidden mask graphic is not drawn, yet Walk still clips the children by its rect.
            if (auto* m = rt.GetComponent<Mask>();
                m != nullptr && m->Enabled() && !m->ShowMaskGraphic()) {
                return;
            }
            const Rect bounds = *ScreenBounds(rt, s.canvasToScreen);
            // Only rects with an area are skipped when out of sight; one of zero width or height
            // still fills its mesh.
            if (!bounds.Overlaps(s.clip.value_or(screenRect)) && bounds.width > 0 &&
                bounds.height > 0) {
                return;  // scrolled or moved out of sight
            }
            // Group alpha multiplies only the tint's alpha: 0.8 in a group at 0.5 draws at 0.4.
            const Color tint = g.Tint();
            UiMeshWriter writer(out, s.canvasToScreen * rt.GetEntity().GetTransform().WorldMatrix(),
                                {tint.r, tint.g, tint.b, tint.a * s.group.alpha}, s.clip);
            g.PopulateMesh(writer);
        };
        Walk(canvas->GetEntity(), canvas->GetEntity(), state, visit);
    }
}

// Uses the rects of the last layout pass and does not start one. Canvases and the hits within each
// are both reversed: A and B in the first canvas and C in the second come out as C, B, A.
void UiSystem::Raycast(Vec2 screenPoint, std::vector<Hit>& out) {
    out.clear();
    const std::vector<Canvas*> order = DrawOrder();
    std::vector<Hit> inCanvas;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas* canvas = *it;
        WalkState state;
        if (!CanvasToScreen(*canvas, state.canvasToScreen)) {
            continue;
        }
        if (canvas->GetEntity().Parent() != nullptr) {
            state.group = CanvasGroup::Effective(*canvas->GetEntity().Parent());
        }
        inCanvas.clear();
        auto visit = [&](Graphic& g, RectTransform& rt, const WalkState& s) {
            if (!g.RaycastTarget() || !s.group.blocksRaycasts) {
                return;
            }
            if (s.clip && !s.clip->Contains(screenPoint)) {
                return;
            }
            Vec2 local;
            const Affine m = s.canvasToScreen * rt.GetEntity().GetTransform().WorldMatrix();
            // Testing in local units follows the rect's rotated or scaled shape, whereas the clip
            // above is an upright box in screen pixels.
            if (!InvertPlanar(m, screenPoint, local)) {
                return;
            }
            const Rect r = rt.GetRect();
            if (r.width > 0 && r.height > 0 && r.Contains(local) &&
                g.IsRaycastLocationValid(local)) {
                inCanvas.push_back({&g, canvas});
            }
        };
        Walk(canvas->GetEntity(), canvas->GetEntity(), state, visit);
        out.insert(out.end(), inCanvas.rbegin(), inCanvas.rend());
    }
}

bool UiSystem::IsShown(const Entity& entity) const {
    if (!entity.ActiveInHierarchy()) {
        return false;
    }
    Canvas* canvas = entity.GetComponentInParent<Canvas>();
    if (canvas == nullptr || !canvas->Enabled()) {
        return false;
    }
    // Combines the groups above the entity too, so one fully faded ancestor hides it.
    return CanvasGroup::Effective(entity).alpha > 0.0f;
}

}  // namespace engine::ui
