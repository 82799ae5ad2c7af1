// A decoration's button in the catalogue: a tap picks the decoration (it
// appears on the field, selected, to be placed in a row), a drag carries it
// onto the field and puts it down where the finger lifts. Both go through
// the DragManager.
#pragma once

#include "platform/runtime/component.h"
#include "platform/ui/pointer_event_data.h"

class CreativeCatalogueItemUI final : public engine::Component,
                                      public engine::ui::IBeginDragHandler,
                                      public engine::ui::IDragHandler,
                                      public engine::ui::IEndDragHandler {
public:
    int ItemIndex = 0;

    void Clicked();
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;
};
