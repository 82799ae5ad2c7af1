/*
 * Forwards taps and drags on a catalogue button to the DragManager, and drops them when there is
 * none. ItemIndex goes along with the tap and the start of a drag; later drag events carry just
 * the position, so CatalogueDragBegan has to come first.
 */
#include "creative/creative_catalogue_item_ui.h"

#include "creative/drag_manager.h"
#include "platform/runtime/entity.h"

void CreativeCatalogueItemUI::Clicked() {
    if (DragManager* drag = DragManager::Instance) {
        drag->SelectCreativeItemButtonClicked(ItemIndex);
    }
}

void CreativeCatalogueItemUI::OnBeginDrag(engine::ui::PointerEventData& data) {
    if (DragManager* drag = DragManager::Instance) {
        drag->CatalogueDragBegan(ItemIndex, data.position);
    }
}

void CreativeCatalogueItemUI::OnDrag(engine::ui::PointerEventData& data) {
    if (DragManager* drag = DragManager::Instance) {
        drag->CatalogueDragMoved(data.position);
    }
}

void CreativeCatalogueItemUI::OnEndDrag(engine::ui::PointerEventData& data) {
    if (DragManager* drag = DragManager::Instance) {
        // Lifted over any part of the interface: not on the field.
        drag->CatalogueDragEnded(data.position, static_cast<bool>(data.pointerCurrentRaycast));
    }
}
