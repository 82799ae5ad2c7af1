// Where layout groups and size fitters put children.
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;
namespace ui = engine::ui;

// Checks the rectangles and preferred sizes that vertical, horizontal, grid, nested and
// self-fitting layouts produce on a fixed 400 × 300 panel. A test adds and configures a group on
// the panel, creates children under it, then forces a rebuild and compares positions in top-left,
// y-down coordinates. Children are laid out in creation order, so the order of the creation calls
// is part of each expectation. The last test also lets an ordinary frame step do the layout
// instead of a forced rebuild.
class Layouts : public ui_testing::UiFixture {
protected:
    // A 400 × 300 panel whose top-left is the origin of the rectangles below.
    Layouts() { panel = MakeRect(Root(), "Panel", {0, 0}, {400, 300}); }

    // A negative height means "not given": with both left at -1 no LayoutElement is added, and the
    // child offers only its own rectangle. The size is just a starting value, which a group that
    // controls its children's size replaces.
    ui::RectTransform* Child(const char* name, Vec2 size, float preferredHeight = -1.0f,
                             float flexibleHeight = -1.0f) {
        ui::RectTransform* rt = MakeRect(&panel->GetEntity(), name, {0, 0}, size);
        if (preferredHeight >= 0.0f || flexibleHeight >= 0.0f) {
            auto* le = rt->GetEntity().AddComponent<ui::LayoutElement>();
            le->SetPreferredHeight(preferredHeight);
            le->SetFlexibleHeight(flexibleHeight);
        }
        return rt;
    }
    // The child's rectangle with x from the panel's left and y down from its top.
    Rect Placed(const ui::RectTransform* child) {
        // The local position is measured from the panel's centre with y up, so half the panel, 200
        // and 150, is used to move the origin and flip y. A 380 × 40 child centred at (0, 110)
        // gives x = 0 - 190 + 200 = 10 and y = 150 - (110 + 20) = 20. This holds only for direct
        // children of the panel while it is 400 × 300.
        const engine::Vec3 p = child->GetEntity().GetTransform().LocalPosition();
        const Rect r = child->GetRect();
        return {p.x + r.x + 200.0f, 150.0f - (p.y + r.YMax()), r.width, r.height};
    }
    void Rebuild() { ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel); }

    ui::RectTransform* panel;
};

TEST_F(Layouts, VerticalGroupStacksWithPaddingSpacingAndExpandsWidth) {
    auto* group = panel->GetEntity().AddComponent<ui::VerticalLayoutGroup>();
    group->SetPadding({10, 10, 20, 0});
    group->SetSpacing(5);
    // Keeps the spare height out of the children, so they stay at their preferred 40 and 60.
    group->SetChildForceExpandHeight(false);
    ui::RectTransform* a = Child("A", {50, 50}, 40);
    ui::RectTransform* b = Child("B", {50, 50}, 60);
    Rebuild();
    EXPECT_EQ(Placed(a), (Rect{10, 20, 380, 40}));
    // Top padding 20, then A's 40 and spacing 5 put B at 65; the width is 400 less 10 on each
    // side.
    EXPECT_EQ(Placed(b), (Rect{10, 65, 380, 60}));
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 20 + 40 + 5 + 60);
}

TEST_F(Layouts, FlexibleChildTakesTheSpaceLeft) {
    auto* group = panel->GetEntity().AddComponent<ui::VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    ui::RectTransform* header = Child("Header", {0, 0}, 50);
    // With preferred height 0 and flexible height 1, the body's whole height comes from the
    // leftover: 300 - 50 = 250.
    ui::RectTransform* body = Child("Body", {0, 0}, 0, 1);
    Rebuild();
    EXPECT_EQ(Placed(header), (Rect{0, 0, 400, 50}));
    EXPECT_EQ(Placed(body), (Rect{0, 50, 400, 250}));
}

TEST_F(Layouts, HorizontalGroupWithoutSizeControlAlignsChildrenInTheMiddle) {
    auto* group = panel->GetEntity().AddComponent<ui::HorizontalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(20);
    group->SetChildAlignment(ui::TextAnchor::MiddleCenter);
    ui::RectTransform* a = Child("A", {100, 40});
    ui::RectTransform* b = Child("B", {60, 80});
    Rebuild();
    // 180 wide in all, centred in 400: starts at 110.
    EXPECT_EQ(Placed(a), (Rect{110, 130, 100, 40}));
    // Across the row each child is centred by its own height: (300 - 40) / 2 = 130 for A and (300
    // - 80) / 2 = 110 here.
    EXPECT_EQ(Placed(b), (Rect{230, 110, 60, 80}));
}

TEST_F(Layouts, IgnoredAndInactiveChildrenTakeNoPlace) {
    auto* group = panel->GetEntity().AddComponent<ui::VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    ui::RectTransform* floating = Child("Floating", {30, 30}, 100);
    // The element exists only because a preferred height was passed to Child.
    floating->GetEntity().GetComponent<ui::LayoutElement>()->SetIgnoreLayout(true);
    Child("Hidden", {30, 30}, 100)->GetEntity().SetActive(false);
    ui::RectTransform* a = Child("A", {30, 30}, 40);
    Rebuild();
    // Either 100-high sibling, if counted, would push A down from the top.
    EXPECT_EQ(Placed(a), (Rect{0, 0, 400, 40}));
}

// A group's size comes from the groups inside it, so they are measured
// first however deep they sit; a disabled element asks for nothing.
TEST_F(Layouts, NestedGroupsAreMeasuredInnermostFirst) {
    auto* column = panel->GetEntity().AddComponent<ui::VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    ui::RectTransform* row = Child("Row", {0, 0});
    row->GetEntity().AddComponent<ui::HorizontalLayoutGroup>()->SetChildForceExpandHeight(false);
    for (const float height : {30.0f, 70.0f, 200.0f}) {
        // Made directly rather than with Child, which would parent the cell to the panel instead
        // of the row.
        ui::RectTransform* cell = MakeRect(&row->GetEntity(), "Cell", {0, 0}, {0, 0});
        auto* le = cell->GetEntity().AddComponent<ui::LayoutElement>();
        le->SetPreferredHeight(height);
        // Turns off only the 200-high element, so the row's height is the larger of 30 and 70.
        le->SetEnabled(height < 100.0f);
    }
    ui::RectTransform* footer = Child("Footer", {0, 0}, 20);
    Rebuild();
    EXPECT_EQ(Placed(row), (Rect{0, 0, 400, 70}));
    EXPECT_EQ(Placed(footer), (Rect{0, 70, 400, 20}));
    EXPECT_FLOAT_EQ(column->PreferredHeight(), 90.0f);
}

TEST_F(Layouts, GridFillsRowsFromTheTopLeft) {
    auto* grid = panel->GetEntity().AddComponent<ui::GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    grid->SetPadding({5, 5, 5, 5});
    std::vector<ui::RectTransform*> cells;
    for (const char* n : {"0", "1", "2", "3", "4"}) {
        cells.push_back(Child(n, {1, 1}));
    }
    Rebuild();
    // (400 - 10 + 10) / 110 = 3 a row.
    EXPECT_EQ(Placed(cells[0]), (Rect{5, 5, 100, 50}));
    // Columns step by 100 + 10, so the third starts at 5 + 2 × 110 = 225; the fourth cell wraps to
    // y = 5 + 50 + 10 = 65.
    EXPECT_EQ(Placed(cells[2]), (Rect{225, 5, 100, 50}));
    EXPECT_EQ(Placed(cells[3]), (Rect{5, 65, 100, 50}));
    EXPECT_EQ(Placed(cells[4]), (Rect{115, 65, 100, 50}));
}

TEST_F(Layouts, ContentSizeFitterGrowsWithItsList) {
    auto* group = panel->GetEntity().AddComponent<ui::VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    auto* fitter = panel->GetEntity().AddComponent<ui::ContentSizeFitter>();
    fitter->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);
    for (const char* n : {"A", "B", "C"}) {
        Child(n, {0, 0}, 100);
    }
    Rebuild();
    // Three children of 100 and two gaps of 10, past the panel's initial 300.
    EXPECT_FLOAT_EQ(panel->Size().y, 320.0f);
    // A new child marks layout dirty; the next frame lays it out.
    Child("D", {0, 0}, 100);
    Step();
    EXPECT_FLOAT_EQ(panel->Size().y, 430.0f);
}

}  // namespace
