// The UI's engine service: keeps the enabled canvases, sizes screen canvases
// to the window, re-applies anchors and rebuilds layouts when something
// changed, walks the canvases to fill the frame's draw list, and answers
// which graphics lie under a screen point (for the EventSystem and scripts).
// Install() adds it, the EventSystem and the sprite set to a world. Screen
// points are output pixels, top-left origin, y down; canvas units are y up.
// Cost per frame: one walk of the active UI entities for drawing, one more
// per pointer for hit testing, and a layout pass only after a change.
#pragma once

#include "platform/math/affine.h"
#include "platform/math/vec.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/ui_draw_list.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;
class UiSpriteSet;

class UiSystem final {
public:
    // World point to screen pixels for world-space canvases (the main
    // camera); false when there is no camera to see them.
    using WorldView = std::function<bool(Affine& worldToScreen)>;

    // Adds the UiSystem, the EventSystem and the UiSpriteSet to the world and
    // hooks layout and pointer handling into its Input phase.
    // Install the Input service first: pointers are read right after it
    // in the same phase.
    static UiSystem& Install(World& world);
    // Reads the Input service's touches, mouse and wheel each frame.
    static PointerSource InputPointerSource(World& world);
    explicit UiSystem(World& world);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // --- screen ---------------------------------------------------------
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return _screen; }
    // Screen pixels per unit of an overlay canvas.
    float ScreenScale() const;
    // Reference pixels (1920 × 1080, top-left origin) stretch over the whole
    // screen on each axis; scripts tap and find elements in them.
    Vec2 ScreenToReference(Vec2 screen) const;
    Vec2 ReferenceToScreen(Vec2 reference) const;
    void SetWorldView(WorldView view) { _worldView = std::move(view); }

    // The smallest size, in reference pixels, that best fit may shrink a
    // text on a screen canvas to (0, the default: no floor). Text under it
    // is hard to read on a phone.
    float MinimumTextSize() const { return _minimumTextSize; }
    void SetMinimumTextSize(float size) { _minimumTextSize = size; }

    // --- canvases -------------------------------------------------------
    std::uint64_t Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Canvases drawn on their own, first drawn first.
    std::vector<Canvas*> DrawOrder() const;
    // Canvas units to screen pixels; false when a world canvas has no view.
    bool CanvasToScreen(const Canvas& canvas, Affine& out) const;
    // A screen point on the plane of rt, in rt's local units.
    bool ScreenToLocal(const RectTransform& rt, Vec2 screen, Vec2& local) const;
    bool LocalToScreen(const RectTransform& rt, Vec2 local, Vec2& screen) const;

    // --- layout ---------------------------------------------------------
    void MarkLayoutDirty();
    bool LayoutDirty() const { return _layoutDirty; }
    bool Rebuilding() const { return _rebuilding; }
    void SetRebuilding(bool value) { _rebuilding = value; }
    // Sizes overlay canvases to the screen and re-applies every anchor.
    void UpdateCanvasGeometry();
    // Sizes one root canvas to the screen (overlay) and re-applies its anchors.
    void PlaceCanvas(Canvas& canvas);
    // Geometry, then the layouts of every canvas when something changed.
    void UpdateLayout();

    // --- drawing and hit testing ----------------------------------------
    // Fills out with every visible graphic, in draw order.
    void BuildDrawList(UiDrawList& out);

    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    // Raycast targets under a screen point, topmost first.
    void Raycast(Vec2 screenPoint, std::vector<Hit>& out);
    // Whether entity is active, on an enabled canvas and not faded out.
    bool IsShown(const Entity& entity) const;

    UiSpriteSet& Sprites() const { return *_sprites; }
    World& GetWorld() const { return *_world; }

private:
    struct WalkState {
        Affine canvasToScreen;
        std::optional<Rect> clip;
        CanvasGroup::State group;
    };
    template <typename Visit>
    void Walk(Entity& entity, const Entity& root, WalkState state, Visit& visit);
    std::optional<Rect> ScreenBounds(const RectTransform& rt, const Affine& canvasToScreen) const;

    World* _world;
    UiSpriteSet* _sprites = nullptr;
    Vec2 _screen{1920.0f, 1080.0f};
    WorldView _worldView;
    struct Entry {
        Canvas* canvas;
        std::uint64_t sequence;
    };
    std::vector<Entry> _canvases;
    std::uint64_t _nextSequence = 1;
    bool _layoutDirty = true;
    bool _rebuilding = false;
    float _minimumTextSize = 0.0f;
};

}  // namespace engine::ui
