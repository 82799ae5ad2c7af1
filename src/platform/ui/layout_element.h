// The sizes a layout asks of its children. Anything that has a natural size
// implements ILayoutElement (Text, Image, layout groups); LayoutElement lets
// a designer override min, preferred and flexible sizes or leave a child out
// of its parent's layout. A value below 0 means "not set". LayoutUtility
// reads the winning value for an entity: the set values of the highest
// priority (LayoutElement is 1, the rest 0), the largest among equals.
#pragma once

#include "platform/runtime/component.h"

namespace engine::ui {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children-first before the sizes below are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

// Sets sizes of its children (groups) or of its own rectangle (fitters).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers run before the other controllers of the same entity.
    virtual bool ControlsSelf() const { return false; }
};

class LayoutElement final : public Component, public ILayoutElement {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }

    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool v) {
        _ignoreLayout = v;
        Dirty();
    }
    void SetMinWidth(float v) {
        _minWidth = v;
        Dirty();
    }
    void SetMinHeight(float v) {
        _minHeight = v;
        Dirty();
    }
    void SetPreferredWidth(float v) {
        _preferredWidth = v;
        Dirty();
    }
    void SetPreferredHeight(float v) {
        _preferredHeight = v;
        Dirty();
    }
    void SetFlexibleWidth(float v) {
        _flexibleWidth = v;
        Dirty();
    }
    void SetFlexibleHeight(float v) {
        _flexibleHeight = v;
        Dirty();
    }

    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return 1; }

private:
    void Dirty();

    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, int axis);
// At least the min size.
float GetPreferredSize(const RectTransform& rt, int axis);
// 0 when nothing sets it.
float GetFlexibleSize(const RectTransform& rt, int axis);
// Active, with a RectTransform, not ignoring layout.
bool TakesPartInLayout(const Entity& child);
}  // namespace LayoutUtility

}  // namespace engine::ui
