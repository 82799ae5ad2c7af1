// Root of a UI tree. Screen-overlay canvases cover the window: the UI is
// authored for a 1920 × 1080 reference screen and scaled by
// min(width / 1920, height / 1080), so the whole reference area always
// shows, and the canvas rectangle grows to the real edges on the other axis
// (anchors to the corners reach the true corners on any aspect). World-space
// canvases live in world units and are seen through the main camera.
// Overlay canvases are drawn after world-space ones; within each kind, lower
// sorting order first, equal orders in the order they were enabled. A
// canvas nested in another draws with its parent unless overrideSorting.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <cstdint>

namespace engine::ui {

class RectTransform;

class Canvas final : public Component {
public:
    enum class RenderMode : std::int32_t { ScreenSpaceOverlay = 0, WorldSpace = 2 };
    static constexpr Vec2 kReferenceResolution{1920.0f, 1080.0f};

    void ReadFields(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    // Drawn and hit on its own (a root canvas, or a nested one with overrideSorting).
    bool IsSortingRoot() const;
    // The topmost canvas above (or this).
    Canvas* RootCanvas();
    // Screen pixels per canvas unit for overlay canvases.
    float ScaleFactor() const;
    RectTransform* GetRectTransform() const;

    // Lays out every layout group and size fitter of this canvas now.
    void ForceRebuild();

    std::uint64_t EnableSequence() const { return _sequence; }

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    std::uint64_t _sequence = 0;
};

}  // namespace engine::ui
