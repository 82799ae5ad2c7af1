/*
 * Measures and places the children of rows, columns and grids. CalculateLayoutInputHorizontal has
 * to come first, since it collects the child list that the later steps use. Each calculate step
 * stores the group's totals for one axis, and the SetLayout steps then position children from them
 * and the group's actual size. Rows and columns share one algorithm, told apart by isVertical, and
 * the grid places both axes in its vertical step. Widths must be applied before the vertical
 * calculation, because a flexible grid derives its row count from its width.
 */
#include "platform/ui/layout_group.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

// --- LayoutGroup ---------------------------------------------------------

void LayoutGroup::ReadFields(FieldReader& fields) {
    // Padding is stored in the fields as two pairs, x for left or top and y for right or bottom.
    Vec2 horizontal{_padding.left, _padding.right};
    Vec2 vertical{_padding.top, _padding.bottom};
    fields.Read("paddingLeftRight", horizontal);
    fields.Read("paddingTopBottom", vertical);
    _padding = {horizontal.x, horizontal.y, vertical.x, vertical.y};
    fields.Read("childAlignment", _childAlignment);
}

void LayoutGroup::Dirty() {
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        ui->MarkLayoutDirty();
    }
}

RectTransform& LayoutGroup::Self() const {
    // Needs a RectTransform on the group's own entity; the pointer is dereferenced unchecked.
    return *GetComponent<RectTransform>();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Rebuilt on each pass, so the list holds the children as they were at the last horizontal
    // calculation. TakesPartInLayout has already ruled out children without a RectTransform, so no
    // null gets in.
    _children.clear();
    const Entity& e = GetEntity();
    for (std::size_t i = 0; i < e.ChildCount(); ++i) {
        Entity* child = e.GetChild(i);
        if (LayoutUtility::TakesPartInLayout(*child)) {
            _children.push_back(child->GetComponent<RectTransform>());
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalAlignment(_childAlignment)
                     : VerticalAlignmentFromTop(_childAlignment);
}

// Spare room is split by the alignment fraction. In a width of 300 with 10 padding on each side
// and 200 of content, the surplus is 80, so alignment 0.5 starts at 10 + 40 = 50. Content that is
// too large makes the surplus negative, and a centred block then sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    const float available = Get(Self().Size(), axis);
    const float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Moves the child but hands its own SizeDelta back as the size, for axes the group doesn't
// control.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
        Get(child.SizeDelta(), axis));
}

// --- HorizontalOrVerticalLayoutGroup --------------------------------------

void HorizontalOrVerticalLayoutGroup::ReadFields(FieldReader& fields) {
    LayoutGroup::ReadFields(fields);
    fields.Read("spacing", _spacing);
    fields.Read("childControlWidth", _childControlWidth);
    fields.Read("childControlHeight", _childControlHeight);
    fields.Read("childForceExpandWidth", _childForceExpandWidth);
    fields.Read("childForceExpandHeight", _childForceExpandHeight);
    fields.Read("reverseArrangement", _reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    // An uncontrolled child has min equal to preferred, so squeezing the group doesn't shrink its
    // share.
    if (!controlSize) {
        min = Get(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) {
        // Expanding raises the flexible size to at least 1; a child that asked for 2 keeps its
        // double share.
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the group: height for a row, width for a column. There the
    // largest child decides the total; along the group the children add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : Children()) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Each child brings one spacing, so there is one too many at the end. Three children
            // of 50 with spacing 10 and 20 of padding give 20 + 180 = 200, and taking the last
            // spacing off leaves 190.
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // Without the check for children, an empty group would come out one spacing smaller than its
    // padding.
    if (!alongOtherAxis && !Children().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Get(Self().Size(), axis);
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float combinedPadding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const std::vector<RectTransform*>& children = Children();
    const auto count = static_cast<int>(children.size());

    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Across the group each child is fitted by itself. With 80 inside the padding, min 20
            // and preferred 50, it gets 50, or all 80 when flexible; a min of 100 gets 100 and
            // overflows. The inner std::max keeps the upper bound from falling below min, which
            // std::clamp requires.
            const float required =
                std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within the space reserved for it.
                const float offsetInCell = (required - Get(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? _padding.left : _padding.top;
    float itemFlexibleMultiplier = 0.0f;
    const float totalMin = axis == 0 ? MinWidth() : MinHeight();
    const float totalPreferred = axis == 0 ? PreferredWidth() : PreferredHeight();
    const float totalFlexible = axis == 0 ? FlexibleWidth() : FlexibleHeight();
    const float surplus = size - totalPreferred;
    // Room beyond the preferred total goes to one of two uses: with no flexible child it shifts
    // the whole block by the alignment, otherwise it is shared out and the block starts at the
    // padding.
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            // GetStartOffset adds the padding itself, so it is taken out of the total first.
            pos = GetStartOffset(axis, totalPreferred - combinedPadding);
        } else {
            // Size per unit of flexibility: a surplus of 60 over children with 1 and 2 gives 20,
            // so they grow by 20 and 40.
            itemFlexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Between min and preferred all children grow by the same fraction: min 100, preferred 200 and
    // size 150 give 0.5. Below the min total it stays 0 and the children overflow at their min
    // sizes. The test avoids dividing by zero when both totals are equal.
    if (totalMin != totalPreferred) {
        minMaxLerp = math::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    }
    for (int i = 0; i < count; ++i) {
        // Rows of a vertical group run downwards from the top; reversing
        // flips the order, not the direction.
        RectTransform* child =
            children[static_cast<std::size_t>(_reverseArrangement ? count - 1 - i : i)];
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float childSize =
            math::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // With forced expansion the cell can be larger than an uncontrolled child, which is
            // then aligned inside it; pos still advances by the cell.
            const float offsetInCell = (childSize - Get(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + _spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call collects the children, so it has to precede the sums.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    // Uses the list from the horizontal step without collecting again.
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // For a column the width is the cross axis, so the widest child sets it, while the vertical
    // step below sums the heights.
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// --- GridLayoutGroup ---------------------------------------------------------

void GridLayoutGroup::ReadFields(FieldReader& fields) {
    LayoutGroup::ReadFields(fields);
    fields.Read("cellSize", _cellSize);
    fields.Read("spacing", _spacing);
    fields.Read("startCorner", _startCorner);
    fields.Read("startAxis", _startAxis);
    fields.Read("constraint", _constraint);
    fields.Read("constraintCount", _constraintCount);
    // CeilDiv divides by this count, so it must not be 0.
    _constraintCount = std::max(1, _constraintCount);
}

namespace {
// Rounds up, for a of 0 or more and a positive b: 7 children in rows of 3 give 9 / 3 = 3 rows, and
// no children give 0.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(Children().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = std::max(1, CeilDiv(count, _constraintCount));
    } else {
        // With no constraint the grid prefers a roughly square shape: 10 children have a root of
        // about 3.16, so 4 columns. Its min stays at one column.
        preferredColumns =
            std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    }
    const float step = _cellSize.x + _spacing.x;
    // n cells have n - 1 gaps, hence one spacing less: 3 columns of 100 with spacing 10 take 320
    // plus padding. The flexible size of -1 means not set.
    SetLayoutInputForAxis(
        _padding.Horizontal() + step * static_cast<float>(minColumns) - _spacing.x,
        _padding.Horizontal() + step * static_cast<float>(preferredColumns) - _spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(Children().size());
    int minRows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // Reads the width as it stands now. One spacing is added because the last cell in a row
        // needs none: 320 wide without padding, cells of 100 and spacing 10 give 330 / 110 = 3.
        // The extra 0.001 keeps rounding errors from turning such an exact fit into 2.
        const float width = Self().Size().x;
        const int perRow = std::max(
            1, static_cast<int>(std::floor((width - _padding.Horizontal() + _spacing.x + 0.001f) /
                                           (_cellSize.x + _spacing.x))));
        minRows = CeilDiv(count, perRow);
    }
    const float space =
        _padding.Vertical() + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const std::vector<RectTransform*>& children = Children();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        return;  // sizes and positions are both set in the vertical pass
    }
    const Vec2 size = Self().Size();
    int cellCountX = 1;
    int cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        cellCountY = std::max(1, CeilDiv(count, cellCountX));
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        cellCountX = std::max(1, CeilDiv(count, cellCountY));
    } else {
        auto fit = [](float space, float cell, float gap) {
            if (cell + gap <= 0.0f) {
                return INT_MAX;
            }
            return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = fit(size.x - _padding.Horizontal(), _cellSize.x, _spacing.x);
        cellCountY = fit(size.y - _padding.Vertical(), _cellSize.y, _spacing.y);
    }
    // The remainder picks the side and the quotient the top or bottom: 1 mirrors the columns, 2
    // the rows, 3 both.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    // At least 1, so the clamps below have a valid range when there are no children.
    const int safeCount = std::max(1, count);
    // Trims the grid to the cells in use, so alignment acts on the occupied block and not on empty
    // cells. With room for 4 columns and 3 rows, 6 children use 4 by 2 and 3 children use 3 by 1.
    if (_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = std::max(1, cellCountX);
        actualX = std::clamp(cellCountX, 1, safeCount);
        actualY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = std::max(1, cellCountY);
        actualY = std::clamp(cellCountY, 1, safeCount);
        actualX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
    }
    const Vec2 required{
        static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
        static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y};
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (_startAxis == Axis::Horizontal) {
            // Fills one line before starting the next: with 4 per row, child 5 lands in column 1
            // of row 1.
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns, so with 3 of them the first child goes to column 2, the
        // rightmost.
        if (cornerX == 1) {
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        // Children get exactly the cell size; their own min and preferred sizes play no part in a
        // grid.
        SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x),
                          _cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y),
                          _cellSize.y);
    }
}

}  // namespace engine::ui
