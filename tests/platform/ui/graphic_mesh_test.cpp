// What images and texts put in the draw list.
#include "platform/core/log.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_sprite_set.h"
#include "support/case_name.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Rect;
namespace ui = engine::ui;

// Builds the draw list for small scenes and inspects the vertices, colours, commands and text
// bitmaps it yields. Meshes covers images: partial fills, sliced borders, raised lips and fading.
// Texts reuses it for icons, wrapping, best fit, outlines and font faces. Results such as the
// bitmap and the drawn font size are read after BuildDrawList, so each test sets its properties
// first and builds second.
class Meshes : public ui_testing::UiFixture {
protected:
    // Screen bounds of all vertices drawn.
    Rect Bounds() {
        ui.BuildDrawList(list);
        // The extremes start inside out so that the first vertex replaces them. With no vertices
        // they stay that way and the returned rectangle means nothing, so callers must check for
        // an empty list.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& v : list.Vertices()) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return Rect::MinMax({x0, y0}, {x1, y1});
    }
    // Reused for every build in a test, which relies on BuildDrawList replacing the old contents;
    // otherwise the areas summed in the radial test would pile up.
    ui::UiDrawList list;
};

struct FillCase {
    const char* name;
    float amount;
    float expectedAmount;
    // Zero means that no vertices may be drawn at all, not a quad without width.
    float expectedWidth;
};

class HorizontalFill : public Meshes, public ::testing::WithParamInterface<FillCase> {};

TEST_P(HorizontalFill, ClampsTheAmountAndShowsThatShareFromTheLeft) {
    ui::Image* bar = MakeImage(Root(), "Bar", {0, 0}, {400, 40});
    bar->SetType(ui::Image::Type::Filled);
    bar->SetFillMethod(ui::Image::FillMethod::Horizontal);
    bar->SetFillAmount(GetParam().amount);
    EXPECT_EQ(bar->FillAmount(), GetParam().expectedAmount);
    const Rect b = Bounds();
    if (GetParam().expectedWidth == 0.0f) {
        EXPECT_TRUE(list.Vertices().empty());
        return;
    }
    // The bar is 400 wide around x = 960, so its left edge is at 760 whatever the amount. A
    // quarter then covers 760 to 860.
    EXPECT_FLOAT_EQ(b.x, 760.0f);
    EXPECT_FLOAT_EQ(b.width, GetParam().expectedWidth);
}

INSTANTIATE_TEST_SUITE_P(Amounts, HorizontalFill,
                         ::testing::Values(FillCase{"Quarter", 0.25f, 0.25f, 100.0f},
                                           FillCase{"BelowZeroIsEmpty", -1.0f, 0.0f, 0.0f},
                                           FillCase{"AboveOneIsFull", 3.0f, 1.0f, 400.0f}),
                         testing_support::CaseName());

TEST_F(Meshes, RadialFillCoversItsShareOfTheArea) {
    ui::Image* clock = MakeImage(Root(), "Clock", {0, 0}, {200, 200});
    clock->SetType(ui::Image::Type::Filled);
    clock->SetFillMethod(ui::Image::FillMethod::Radial360);
    // An amount of 0.3 sweeps 108°. Measured from the middle of a side, that covers (1 + tan 18° /
    // 2) / 4, about 0.29 of the square, well within the tolerance.
    for (float amount : {0.125f, 0.3f, 0.5f, 0.9f}) {
        clock->SetFillAmount(amount);
        ui.BuildDrawList(list);
        float area = 0.0f;
        const auto& v = list.Vertices();
        // Reads each run of three consecutive vertices as one triangle.
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const auto a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            // Half the absolute cross product of two sides, so the winding does not matter.
            // Overlapping triangles would be counted twice.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        // The sweep is by angle, not area: exact at multiples of 45°, close between.
        EXPECT_NEAR(area / (200.0f * 200.0f), amount, 0.05f) << amount;
    }
}

TEST_F(Meshes, SlicedPanelKeepsItsCornersAtSize) {
    ui::Image* panel = MakeImage(Root(), "Panel", {0, 0}, {600, 300});
    panel->SetSprite(ui::UiSpriteSet::kPanel);
    panel->SetType(ui::Image::Type::Sliced);
    ui.BuildDrawList(list);
    // Three columns by three rows of four vertices each. It stops the test on failure because the
    // vertices are indexed below.
    ASSERT_EQ(list.Vertices().size(), 9u * 4u);
    // The first quad is the bottom-left corner: 25 units (50 px at 2 px a unit).
    const auto& v = list.Vertices();
    // This is the corner's width as long as vertex 0 is on its left edge and vertex 2 on its
    // right. An even split of the panel would give 200 instead.
    EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, 25.0f);
}

TEST_F(Meshes, ARaisedPanelDrawsItsLipFirstAndLowerFadingWithTheFace) {
    ui::Image* button = MakeImage(Root(), "Button", {0, 0}, {200, 100});
    button->SetColor({0.2f, 0.8f, 0.2f, 0.5f});
    // The lip colour is fully opaque on purpose: the 0.5 expected below can then come only from
    // the face.
    button->SetRaised({0.1f, 0.4f, 0.1f, 1.0f}, 8.0f);
    ui.BuildDrawList(list);
    const auto& v = list.Vertices();
    // The loop reads vertex i of the lip together with vertex i + 4 of the face, so it needs all
    // eight.
    ASSERT_EQ(v.size(), 8u) << "two quads: lip, then face";
    float lipBottom = -1e9f;
    float faceBottom = -1e9f;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].color.g, 0.4f);
        EXPECT_FLOAT_EQ(v[i].color.a, 0.5f) << "the lip fades with the face";
        EXPECT_FLOAT_EQ(v[i + 4].color.g, 0.8f);
        lipBottom = std::max(lipBottom, v[i].position.y);
        faceBottom = std::max(faceBottom, v[i + 4].position.y);
    }
    // Screen y grows downwards.
    EXPECT_FLOAT_EQ(lipBottom - faceBottom, 8.0f);
}

TEST_F(Meshes, FadedCanvasGroupDrawsNothing) {
    MakeImage(Root(), "Panel", {0, 0}, {100, 100});
    // Set on the root, so the image must inherit the fade. The expectation is that no command is
    // issued, rather than one that draws transparent quads.
    Root()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.0f);
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.Commands().empty());
}

class Texts : public Meshes {
protected:
    ui::Text* MakeText(const std::string& s, engine::Vec2 size = {600, 100}) {
        ui::Text* t = MakeRect(Root(), "Text", {0, 0}, size)->GetEntity().AddComponent<ui::Text>();
        t->SetText(s);
        return t;
    }
};

TEST_F(Texts, UnknownIconDrawsAMagentaBoxAndWarnsOnce) {
    // Starts before the texts exist, so a warning is caught whether it comes when the text is set
    // or when it is drawn.
    engine::LogCapture log;
    MakeText("Pay 5 <sprite name=\"noSuchIcon\">");
    MakeText("<sprite name=\"noSuchIcon\">");
    ui.BuildDrawList(list);
    int magenta = 0;
    for (const auto& v : list.Vertices()) {
        // Counts vertices, not boxes: two boxes of four corners give 8.
        magenta += v.color == engine::Color{1, 0, 1, 1} ? 1 : 0;
    }
    EXPECT_EQ(magenta, 8);  // one box in each text
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        warnings += line.find("noSuchIcon") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(Texts, KnownIconDrawsWithItsTexture) {
    ui::UiSprite coin;
    coin.name = "coinTest";
    // Serves as a marker to look for among the commands, so no pixels need comparing.
    coin.texture.external = 77;
    coin.size = {64, 64};
    ui.Sprites().Add(coin);
    // The name has no quotes here, unlike in the test above; both spellings must be understood.
    MakeText("5 <sprite name=coinTest>");
    ui.BuildDrawList(list);
    bool drawn = false;
    for (const auto& c : list.Commands()) {
        drawn = drawn || c.texture.external == 77;
    }
    EXPECT_TRUE(drawn);
}

TEST_F(Texts, BitmapIsKeptUntilTheTextChanges) {
    ui::Text* t = MakeText("Victory!");
    ui.BuildDrawList(list);
    const ui::UiBitmap* first = t->Bitmap();
    ASSERT_NE(first, nullptr);
    // A copy, because the same bitmap object may later be redrawn with a new version.
    const auto version = first->Version();
    ui.BuildDrawList(list);
    EXPECT_EQ(t->Bitmap(), first);
    EXPECT_EQ(t->Bitmap()->Version(), version);
    t->SetText("Defeat");
    ui.BuildDrawList(list);
    EXPECT_NE(t->Bitmap()->Width(), 0);
    // Either a new bitmap or a new version of the old one will do. The old pointer is only
    // compared, never followed, since that bitmap may be gone.
    EXPECT_TRUE(t->Bitmap() != first || t->Bitmap()->Version() != version);
}

TEST_F(Texts, WrapsAtTheRectangleAndBestFitShrinks) {
    ui::Text* t = MakeText("one two three four five six seven eight nine ten", {300, 400});
    // The preferred width ignores wrapping and exceeds the 300 available, while the preferred
    // height counts the wrapped lines and so drops for a single word.
    EXPECT_GT(t->PreferredWidth(), 300.0f);
    const float wrapped = t->PreferredHeight();
    t->SetText("one");
    EXPECT_LT(t->PreferredHeight(), wrapped);

    ui::Text* fit = MakeText("A rather long title for a small box", {200, 50});
    // Without wrapping, the long title can fit the 200 wide box only by shrinking.
    fit->SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    fit->SetResizeTextForBestFit(true);
    fit->SetResizeTextMinSize(8);
    ui.BuildDrawList(list);
    EXPECT_LT(fit->DrawnFontSize(), fit->FontSize());
    EXPECT_GE(fit->DrawnFontSize(), 8.0f);
}

// Opaque pixels of the bitmap whose colour is near c, and the columns
// between the first and the last pixel with any ink.
struct Ink {
    int matching = 0;
    int width = 0;
};
Ink InkOf(const ui::UiBitmap& b, engine::Color c) {
    Ink ink;
    // Starting values for a bitmap without ink: last stays below first and the width comes out as
    // 0.
    int first = b.Width();
    int last = -1;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            // Four bytes a pixel, rows one after another without gaps. The cast makes the whole
            // product size_t before it can overflow an int.
            const std::uint8_t* p = b.Pixels() + (static_cast<std::size_t>(y) * b.Width() + x) * 4;
            // Mostly transparent pixels, such as soft letter edges, count neither as ink nor as a
            // match.
            if (p[3] < 128) {
                continue;
            }
            first = std::min(first, x);
            last = std::max(last, x);
            const bool near = std::abs(p[0] - c.r * 255.0f) < 40.0f &&
                              std::abs(p[1] - c.g * 255.0f) < 40.0f &&
                              std::abs(p[2] - c.b * 255.0f) < 40.0f;
            ink.matching += near ? 1 : 0;
        }
    }
    // Both end columns count: ink from column 3 to column 9 is 7 wide.
    ink.width = last >= first ? last - first + 1 : 0;
    return ink;
}

TEST_F(Texts, AnOutlineRingsTheLettersInItsColourAndWidensTheInk) {
    ui::Text* plain = MakeText("Victory");
    plain->SetColor(engine::Color::White());
    ui::Text* outlined = MakeText("Victory");
    outlined->SetColor(engine::Color::White());
    outlined->SetOutline({1.0f, 0.0f, 0.0f, 1.0f}, 4.0f);
    ui.BuildDrawList(list);
    ASSERT_NE(plain->Bitmap(), nullptr);
    ASSERT_NE(outlined->Bitmap(), nullptr);
    // The width covers ink of any colour, so it measures the plain white letters even though red
    // is asked for. The outline should add 8 columns, and the last check allows one to be lost at
    // the soft edges.
    const Ink before = InkOf(*plain->Bitmap(), {1.0f, 0.0f, 0.0f, 1.0f});
    const Ink red = InkOf(*outlined->Bitmap(), {1.0f, 0.0f, 0.0f, 1.0f});
    const Ink white = InkOf(*outlined->Bitmap(), engine::Color::White());
    EXPECT_EQ(before.matching, 0);
    EXPECT_GT(red.matching, 0) << "no stroke drawn";
    EXPECT_GT(white.matching, 0) << "the stroke hides the letters";
    // Four units either side at one pixel a unit.
    EXPECT_GE(red.width, before.width + 7);
}

TEST_F(Texts, BestFitStopsAtTheReadableFloorOfScreenCanvases) {
    // Higher than the text's own minimum of 8, so this is the limit that must hold. The title is
    // still too long for the box at 28, which drives best fit down to exactly that size.
    ui.SetMinimumTextSize(28.0f);
    ui::Text* fit = MakeText("A rather long title for a small box", {200, 50});
    fit->SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    fit->SetResizeTextForBestFit(true);
    fit->SetResizeTextMinSize(8);
    // Above the floor, so that there is room to shrink.
    fit->SetFontSize(40);
    ui.BuildDrawList(list);
    EXPECT_FLOAT_EQ(fit->DrawnFontSize(), 28.0f);
}

TEST_F(Texts, TheDisplayFaceIsItsOwnFont) {
    if (!ui::FontLibrary::Shared().HasDisplayFace()) {
        GTEST_SKIP() << "the display font package is not installed";
    }
    ui::Text* bold = MakeText("Victory 1234");
    bold->SetFontStyle(ui::Text::FontStyle::Bold);
    ui::Text* display = MakeText("Victory 1234");
    display->SetFontStyle(ui::Text::FontStyle::Display);
    // The same string in both styles, so a different width shows that the letters come from
    // different fonts.
    EXPECT_NE(bold->PreferredWidth(), display->PreferredWidth());
    EXPECT_GT(display->PreferredWidth(), 0.0f);
}

}  // namespace
