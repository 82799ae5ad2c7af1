/*
 * Runs the placing, moving and removing of decorations on the creative field. One selection is
 * shared by three paths: holding a finger on a placed decoration, tapping a catalogue entry, and
 * dragging one out of the catalogue. Update turns touch 0 into moves of the selection but stands
 * aside during a catalogue drag, which is driven by its own calls in the order began, moved,
 * ended. Dropping or deleting the selection, or accepting the last of a row, ends in
 * ForgetSelection, which resets the related flags together. Each frame finishes by laying
 * interface markers over the decorations.
 */
#include "creative/drag_manager.h"

#include "battle/battle_content.h"
#include "core/constants.h"
#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "creative/creative_item.h"
#include "creative/creative_manager_ui.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "presentation/audio_manager.h"

#include <algorithm>
#include <string>

DragManager* DragManager::Instance = nullptr;

namespace {

void PlayUi(AudioManager::SoundUI::Sound sound) {
    if (AudioManager* audio = AudioManager::Instance) {
        audio->PlaySound(sound);
    }
}

}  // namespace

void DragManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        // Start checks this flag, so a second manager never spawns the level's decorations again.
        _isDuplicate = true;
        GetWorld().Destroy(this);
        return;
    }
    Instance = this;
    _camera = engine::Camera::Main(GetWorld());
    // Only the first finger counts in the editor.
    if (auto* input = GetWorld().GetService<engine::Input>()) {
        input->SetMultiTouchEnabled(false);
    }
}

void DragManager::Start() {
    if (_isDuplicate) {
        return;
    }
    if (engine::Camera* camera = _camera.Get()) {
        const engine::PixelSize size = camera->ScreenSize();
        // World x of the screen's right edge. The left edge is taken as its mirror image, which
        // relies on the camera being centred on x = 0: an edge at 3.2 gives a field from -3.2 to
        // 3.2.
        _maxLevelBoundaryX =
            camera->ScreenToWorldPoint({static_cast<float>(size.width), 0.0f, 0.0f}).x;
        _minLevelBoundaryX = -_maxLevelBoundaryX;
    }
    _creativeLevel =
        GameManager::Instance != nullptr ? GameManager::Instance->CreativeLevel : nullptr;
    if (_creativeLevel != nullptr) {
        for (const auto& placed : _creativeLevel->PlacedCreativeItems) {
            CreateItem(placed.ID, {placed.Position.x, placed.Position.y, kItemZ});
        }
    }
    _selectedCreativeItemLayer = GetWorld().NameToLayer("SelectedCreativeItem");
    _defaultLayer = GetWorld().NameToLayer("Default");
    ShowSelectedItemUI(false);
}

void DragManager::Update() {
    auto* input = GetWorld().GetService<engine::Input>();
    // During a catalogue drag the CatalogueDrag calls move the item, and handling the same touch
    // here would interfere with them.
    if (input != nullptr && input->TouchCount() > 0 && !_isDraggingFromCatalogue) {
        const engine::Touch touch = input->GetTouch(0);
        const engine::Vec2 world = ScreenToWorld(touch.position);
        if (touch.phase == engine::TouchPhase::Began && !IsPointerOverInterface()) {
            CreativeItem* hit = ItemAt(world);
            if (CreativeItem* selected = _selectedCreativeItem.Get()) {
                if (hit != nullptr) {
                    const engine::Vec3 p = selected->GetTransform().Position();
                    // Gap from finger to item, kept for the whole drag so the item does not jump:
                    // item at x 2 and finger at 1.5 give 0.5, and a finger at 3 then puts the item
                    // at 3.5, before clamping.
                    _offset = {p.x - world.x, p.y - world.y, 0.0f};
                    _isMouseHoveringOverSelectedCreativeItem = true;
                }
            } else if (hit != nullptr) {
                StopRoutine(_holdToSelect);
                _holdToSelect = StartRoutine(HoldToSelect());
                _holdPending = true;
            }
        }
        if (CreativeItem* selected = _selectedCreativeItem.Get();
            selected != nullptr && _isMouseHoveringOverSelectedCreativeItem) {
            const float z = selected->GetTransform().Position().z;
            selected->GetTransform().SetPosition({world.x + _offset.x, world.y + _offset.y, z});
            ClampSelectedItem();
        }
        if (touch.phase == engine::TouchPhase::Ended ||
            touch.phase == engine::TouchPhase::Canceled) {
            // Lifted before the hold time ran out: the press was a tap and selects nothing.
            if (!_selectedCreativeItem && _holdPending) {
                StopRoutine(_holdToSelect);
                _holdPending = false;
            }
            // Letting go ends the move but not the selection, which stays until it is accepted,
            // dropped, deleted or replaced.
            _isMouseHoveringOverSelectedCreativeItem = false;
        }
    }
    UpdateMarkers();
}

void DragManager::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the manager in use.
    if (Instance == this) {
        Instance = nullptr;
    }
}

engine::Routine DragManager::HoldToSelect() {
    co_await engine::WaitSeconds{kHoldToSelectSeconds};
    // Cleared before the early returns, so a later release does not try to stop a routine that has
    // already finished.
    _holdPending = false;
    engine::Vec2 world;
    if (!PointerWorld(world)) {
        co_return;
    }
    // The item under the finger now, which may not be the one it went down on.
    CreativeItem* item = ItemAt(world);
    if (item == nullptr) {
        co_return;
    }
    Select(item);
    const engine::Vec3 p = item->GetTransform().Position();
    _offset = {p.x - world.x, p.y - world.y, 0.0f};
    _isMouseHoveringOverSelectedCreativeItem = true;
}

void DragManager::SelectCreativeItemButtonClicked(int itemIndex) {
    if (CreativeItem* selected = _selectedCreativeItem.Get()) {
        // A decoration not yet accepted is discarded.
        selected->StopHightlightEffect();
        GetWorld().Destroy(&selected->GetEntity());
        _selectedCreativeItem.Reset();
    }
    CreativeItem* item = CreateItem(itemIndex, kNewItemPosition);
    if (item == nullptr) {
        return;
    }
    Select(item);
    _isMouseHoveringOverSelectedCreativeItem = false;
    _selectedItemIndex = itemIndex;
    _isFromBuildPopup = true;
    if (CreativeManagerUI* ui = CreativeManagerUI::Instance) {
        ui->DisablePopup();
    }
}

void DragManager::AcceptButtonClicked() {
    CreativeItem* selected = _selectedCreativeItem.Get();
    if (selected == nullptr) {
        return;
    }
    selected->GetEntity().SetLayer(_defaultLayer);
    selected->StopHightlightEffect();
    const engine::Vec3 p = selected->GetTransform().Position();
    // Flag and index stay set, so each accept offers another copy until the next step would reach
    // the right edge. With an edge at 5 and a step of 1, accepting at 3.5 adds a copy at 4.5;
    // accepting that one fails the test, 5 against 5.5, and ends the selection.
    if (_isFromBuildPopup && _maxLevelBoundaryX > p.x + kRepeatPlacementStep) {
        // The next copy, a step to the right: the player keeps placing a row.
        if (CreativeItem* next =
                CreateItem(_selectedItemIndex, {p.x + kRepeatPlacementStep, p.y, kItemZ})) {
            _selectedCreativeItem = next;
            next->PlayHighlightEffect();
        }
        PlayUi(AudioManager::SoundUI::Sound::PlaceableItemLaneClick);
        return;
    }
    ForgetSelection();
    PlayUi(AudioManager::SoundUI::Sound::PlaceableItemLaneClick);
}

CreativeItem* DragManager::SelectedCreativeItem() const {
    return _selectedCreativeItem.Get();
}

// The decoration that is selected but not yet accepted. A placed one picked up by holding gives
// null, since neither flag is set for it; so does an empty selection.
CreativeItem* DragManager::PendingItem() const {
    return _isFromBuildPopup || _isDraggingFromCatalogue ? _selectedCreativeItem.Get() : nullptr;
}

void DragManager::DropSelection() {
    if (CreativeItem* selected = _selectedCreativeItem.Get()) {
        selected->GetEntity().SetLayer(_defaultLayer);
        selected->StopHightlightEffect();
    }
    ForgetSelection();
}

void DragManager::DeleteButtonClicked() {
    if (CreativeItem* selected = _selectedCreativeItem.Get()) {
        selected->StopHightlightEffect();
        GetWorld().Destroy(&selected->GetEntity());
    }
    ForgetSelection();
    if (AudioManager* audio = AudioManager::Instance) {
        audio->PlaySound(AudioManager::SoundFX::Sound::PlaceableItemDestroy);
    }
}

// With a finger down the answer can be true only in the frame the touch begins, so callers must
// ask then, as Update does. With no touch the event system is asked without a finger id; without
// an event system nothing counts as interface.
bool DragManager::IsPointerOverInterface() const {
    const auto* events = engine::ui::EventSystem::Current(GetWorld());
    if (events == nullptr) {
        return false;
    }
    const auto* input = GetWorld().GetService<engine::Input>();
    if (input != nullptr && input->TouchCount() > 0) {
        const engine::Touch first = input->GetTouch(0);
        return first.phase == engine::TouchPhase::Began &&
               events->IsPointerOverGameObject(first.fingerId);
    }
    return events->IsPointerOverGameObject();
}

void DragManager::ClampSelectedItem() {
    CreativeItem* selected = _selectedCreativeItem.Get();
    if (selected == nullptr) {
        return;
    }
    engine::Vec3 p = selected->GetTransform().Position();
    p.x = std::clamp(p.x, _minLevelBoundaryX, _maxLevelBoundaryX);
    p.y = std::clamp(p.y, Constants::MinLevelBoundaryY, Constants::MaxLevelBoundaryY);
    selected->GetTransform().SetPosition(p);
}

// Reuses the tap path to create and select the item, then undoes what belongs to tapping: the
// repeat flag, the stored index and the controls. PendingItem still reports the item through
// _isDraggingFromCatalogue.
void DragManager::CatalogueDragBegan(int itemIndex, engine::Vec2 screen) {
    SelectCreativeItemButtonClicked(itemIndex);
    // The old selection was already cleared, so an empty one here means creation failed.
    if (!_selectedCreativeItem) {
        return;
    }
    _isDraggingFromCatalogue = true;
    _isFromBuildPopup = false;
    _selectedItemIndex = -1;
    ShowSelectedItemUI(false);
    CatalogueDragMoved(screen);
}

void DragManager::CatalogueDragMoved(engine::Vec2 screen) {
    CreativeItem* selected = _selectedCreativeItem.Get();
    if (!_isDraggingFromCatalogue || selected == nullptr) {
        return;
    }
    const engine::Vec2 world = ScreenToWorld(screen);
    selected->GetTransform().SetPosition({world.x, world.y, kItemZ});
    ClampSelectedItem();
}

void DragManager::CatalogueDragEnded(engine::Vec2 screen, bool overInterface) {
    if (!_isDraggingFromCatalogue) {
        return;
    }
    // Cleared even if the selection was dropped or deleted during the drag; otherwise Update would
    // go on ignoring touches.
    _isDraggingFromCatalogue = false;
    CreativeItem* selected = _selectedCreativeItem.Get();
    if (selected == nullptr) {
        return;
    }
    const engine::Vec2 world = ScreenToWorld(screen);
    // Tests the raw finger point, because the item itself has been clamped into the field and
    // could not show that the finger left it. The edges count as inside.
    const bool onField = world.x >= _minLevelBoundaryX && world.x <= _maxLevelBoundaryX &&
                         world.y >= Constants::MinLevelBoundaryY &&
                         world.y <= Constants::MaxLevelBoundaryY;
    if (overInterface || !onField) {
        selected->StopHightlightEffect();
        GetWorld().Destroy(&selected->GetEntity());
        ForgetSelection();
        return;
    }
    CatalogueDragMoved(screen);
    selected->GetEntity().SetLayer(_defaultLayer);
    selected->StopHightlightEffect();
    ForgetSelection();
    PlayUi(AudioManager::SoundUI::Sound::PlaceableItemLaneClick);
}

std::vector<CreativeItem*> DragManager::Items() const {
    std::vector<CreativeItem*> items;
    for (CreativeItem* item : GetWorld().FindAll<CreativeItem>(true)) {
        // Leaves out items already marked for destruction, so a deleted decoration gets no marker.
        if (!item->IsBeingDestroyed() && !item->GetEntity().IsBeingDestroyed()) {
            items.push_back(item);
        }
    }
    return items;
}

// Returns null for a missing level, an index outside the catalogue or a template that is not
// found, so callers test the result. Until Start has stored the level, GameManager is asked for it
// directly.
CreativeItem* DragManager::CreateItem(int itemIndex, engine::Vec3 position) {
    const CreativeLevelData* level =
        _creativeLevel != nullptr
            ? _creativeLevel
            : (GameManager::Instance != nullptr ? GameManager::Instance->CreativeLevel : nullptr);
    if (level == nullptr || itemIndex < 0 ||
        itemIndex >= static_cast<int>(level->CreativeItemDB().size())) {
        return nullptr;
    }
    const auto& kind = level->CreativeItemDB()[static_cast<std::size_t>(itemIndex)];
    const engine::Template* tmpl = FindBattleTemplate(GetWorld(), kind.Template);
    if (tmpl == nullptr) {
        return nullptr;
    }
    engine::Entity* e = engine::Instantiate(GetWorld(), *tmpl, position, {}, _itemsRoot.Get());
    auto* item = e->AddComponent<CreativeItem>();
    item->ID = itemIndex;
    return item;
}

CreativeItem* DragManager::ItemAt(engine::Vec2 world) const {
    // Items are moved through their transforms, so physics is brought up to date first, or the
    // query could test old positions.
    engine::Physics2D::SyncTransforms(GetWorld());
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(GetWorld(), world);
    // The collider may sit on a child of the decoration; one that belongs to no decoration gives
    // null.
    return hit != nullptr ? hit->GetComponentInParent<CreativeItem>() : nullptr;
}

bool DragManager::PointerWorld(engine::Vec2& world) const {
    const auto* input = GetWorld().GetService<engine::Input>();
    if (input == nullptr || input->TouchCount() == 0) {
        return false;
    }
    world = ScreenToWorld(input->GetTouch(0).position);
    return true;
}

engine::Vec2 DragManager::ScreenToWorld(engine::Vec2 screen) const {
    const engine::Camera* camera = _camera.Get();
    if (camera == nullptr) {
        return screen;
    }
    const engine::Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {w.x, w.y};
}

void DragManager::Select(CreativeItem* item) {
    _selectedCreativeItem = item;
    item->GetEntity().SetLayer(_selectedCreativeItemLayer);
    item->PlayHighlightEffect();
    ShowSelectedItemUI(true);
}

void DragManager::ShowSelectedItemUI(bool shown) {
    for (const auto& e : _selectedItemUI) {
        if (e) {
            e->SetActive(shown);
        }
    }
}

// Resets the selection with the flags that describe it; a leftover _isFromBuildPopup would make a
// later accept repeat a kind that was not tapped. Destroying the item, if wanted, is left to the
// caller.
void DragManager::ForgetSelection() {
    _selectedCreativeItem.Reset();
    _isMouseHoveringOverSelectedCreativeItem = false;
    _isFromBuildPopup = false;
    _selectedItemIndex = -1;
    ShowSelectedItemUI(false);
}

// The root's children serve as a pool, reused by position in the list: 3 items and 5 markers leave
// markers 3 and 4 hidden, while 5 items and 3 markers create two more. The index ties a marker to
// no particular item from one frame to the next.
void DragManager::UpdateMarkers() {
    engine::ui::RectTransform* root = _placedMarkers.Get();
    const engine::Camera* camera = _camera.Get();
    auto* ui = GetWorld().GetService<engine::ui::UiSystem>();
    if (root == nullptr || camera == nullptr || ui == nullptr) {
        return;
    }
    const std::vector<CreativeItem*> items = Items();
    engine::Entity& parent = root->GetEntity();
    for (std::size_t i = 0; i < std::max(items.size(), parent.ChildCount()); ++i) {
        engine::Entity* marker = i < parent.ChildCount() ? parent.GetChild(i) : nullptr;
        if (marker == nullptr) {
            marker = GetWorld().CreateEntity(std::to_string(i), &parent);
            auto* rt = marker->AddComponent<engine::ui::RectTransform>();
            rt->SetSizeDelta({60.0f, 60.0f});
        }
        marker->SetActive(i < items.size());
        if (i >= items.size()) {
            continue;
        }
        const engine::Vec3 screen = camera->WorldToScreenPoint(items[i]->GetTransform().Position());
        engine::Vec2 local;
        if (ui->ScreenToLocal(*root, {screen.x, screen.y}, local)) {
            marker->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(local);
        }
    }
}
