// Base of the layout groups: places the active children of its entity that
// take part in layout (no LayoutElement.ignoreLayout), inside padding, by
// child alignment. Groups are layout elements too, so nested groups and size
// fitters see their preferred size. Subclasses: HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup. Changing a setting marks layout dirty;
// it runs before the next hit test or draw, or at once with ForceRebuild.
#pragma once

#include "platform/runtime/component.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/ui_types.h"

#include <vector>

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }

    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset p) {
        _padding = p;
        Dirty();
    }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) {
        _childAlignment = a;
        Dirty();
    }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

protected:
    void Dirty();
    RectTransform& Self() const;
    const std::vector<RectTransform*>& Children() const { return _children; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content of requiredSpace (without padding) starts along axis,
    // measured from the left or the top.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    RectOffset _padding{};
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> _children;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

// Shared by the horizontal and vertical groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void ReadFields(FieldReader& fields) override;

    float Spacing() const { return _spacing; }
    void SetSpacing(float s) {
        _spacing = s;
        Dirty();
    }
    bool ChildControlWidth() const { return _childControlWidth; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlWidth(bool v) {
        _childControlWidth = v;
        Dirty();
    }
    void SetChildControlHeight(bool v) {
        _childControlHeight = v;
        Dirty();
    }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandWidth(bool v) {
        _childForceExpandWidth = v;
        Dirty();
    }
    void SetChildForceExpandHeight(bool v) {
        _childForceExpandHeight = v;
        Dirty();
    }
    bool ReverseArrangement() const { return _reverseArrangement; }
    void SetReverseArrangement(bool v) {
        _reverseArrangement = v;
        Dirty();
    }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible) const;

    float _spacing = 0.0f;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _reverseArrangement = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Cells of one size in rows and columns: filled from the start corner along
// the start axis, as many per row as fit (Flexible) or a fixed count.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner : std::int32_t {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3
    };
    enum class Constraint : std::int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    void ReadFields(FieldReader& fields) override;

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 v) {
        _cellSize = v;
        Dirty();
    }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 v) {
        _spacing = v;
        Dirty();
    }
    void SetStartCorner(Corner c) {
        _startCorner = c;
        Dirty();
    }
    void SetStartAxis(Axis a) {
        _startAxis = a;
        Dirty();
    }
    void SetConstraint(Constraint c, int count) {
        _constraint = c;
        _constraintCount = count < 1 ? 1 : count;
        Dirty();
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Vec2 _cellSize{100.0f, 100.0f};
    Vec2 _spacing{};
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine::ui
