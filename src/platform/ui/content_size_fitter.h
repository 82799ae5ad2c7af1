// Sizes its own rectangle to what its content asks for (the preferred or
// minimum size of the layout elements on its entity: a Text, a layout
// group), per axis. A scroll view's content uses it to grow with its list.
#pragma once

#include "platform/runtime/component.h"
#include "platform/ui/layout_element.h"

namespace engine::ui {

class ContentSizeFitter final : public Component, public ILayoutController {
public:
    enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    void ReadFields(FieldReader& fields) override;
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }

    FitMode HorizontalFit() const { return _horizontalFit; }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetHorizontalFit(FitMode m) {
        _horizontalFit = m;
        Dirty();
    }
    void SetVerticalFit(FitMode m) {
        _verticalFit = m;
        Dirty();
    }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsSelf() const override { return true; }

private:
    void Fit(int axis);
    void Dirty();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui
