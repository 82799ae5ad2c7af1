// Picks, drags, accepts and deletes the creative editor's decorations: a
// hold of 0.25 s on a decoration selects it, a press on the field then drags
// the selected one, accept puts it down and delete removes it. Decorations
// also come straight from the catalogue, by a tap (then placed in a row) or
// by dragging one onto the field. One per editor scene (Instance).
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

#include <vector>

class CreativeItem;
class CreativeLevelData;

namespace engine {
class Camera;
class Entity;
namespace ui {
class RectTransform;
}
}  // namespace engine

class DragManager final : public engine::Component {
public:
    static constexpr float kHoldToSelectSeconds = 0.25f;
    static constexpr float kRepeatPlacementStep = 1.75f;
    static constexpr float kItemZ = 1.0f;
    // The 32-bit float just above -1.85.
    static constexpr engine::Vec3 kNewItemPosition{0.0f, -1.8499999f, kItemZ};

    static DragManager* Instance;

    // Scene wiring: the accept and delete buttons, shown while an item is
    // selected; the layer of the markers that follow each decoration on
    // screen (scripts find decorations by them); the parent of decorations.
    std::vector<engine::Ref<engine::Entity>> _selectedItemUI;
    engine::Ref<engine::ui::RectTransform> _placedMarkers;
    engine::Ref<engine::Entity> _itemsRoot;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    CreativeItem* SelectedCreativeItem() const;
    void SelectCreativeItemButtonClicked(int itemIndex);
    void AcceptButtonClicked();
    void DeleteButtonClicked();
    bool IsPointerOverInterface() const;
    void ClampSelectedItem();

    // A decoration dragged out of the catalogue: it follows the finger and is
    // placed where the finger lifts, unless that is off the field or over
    // the interface; then it is not placed at all.
    void CatalogueDragBegan(int itemIndex, engine::Vec2 screen);
    void CatalogueDragMoved(engine::Vec2 screen);
    void CatalogueDragEnded(engine::Vec2 screen, bool overInterface);

    // The decorations on the field, oldest first (none being destroyed).
    std::vector<CreativeItem*> Items() const;
    float MinLevelBoundaryX() const { return _minLevelBoundaryX; }
    float MaxLevelBoundaryX() const { return _maxLevelBoundaryX; }
    bool Dragging() const { return _isMouseHoveringOverSelectedCreativeItem; }
    // The selected decoration when it is still being placed from the
    // catalogue (not yet part of the level), else null.
    CreativeItem* PendingItem() const;
    // Puts the selection down where it is, as accept does, without a copy.
    void DropSelection();

private:
    engine::Routine HoldToSelect();
    CreativeItem* CreateItem(int itemIndex, engine::Vec3 position);
    CreativeItem* ItemAt(engine::Vec2 world) const;
    bool PointerWorld(engine::Vec2& world) const;
    engine::Vec2 ScreenToWorld(engine::Vec2 screen) const;
    void Select(CreativeItem* item);
    void ShowSelectedItemUI(bool shown);
    void ForgetSelection();
    void UpdateMarkers();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<CreativeItem> _selectedCreativeItem;
    bool _isMouseHoveringOverSelectedCreativeItem = false;
    engine::Vec3 _offset;
    engine::RoutineHandle _holdToSelect;
    bool _holdPending = false;
    int _selectedCreativeItemLayer = 0;
    int _defaultLayer = 0;
    int _selectedItemIndex = -1;
    bool _isFromBuildPopup = false;
    bool _isDraggingFromCatalogue = false;
    float _minLevelBoundaryX = 0.0f;
    float _maxLevelBoundaryX = 0.0f;
    CreativeLevelData* _creativeLevel = nullptr;
    bool _isDuplicate = false;
};
