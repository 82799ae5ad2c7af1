// The battle HUD's layout on the phone shapes players hold: at 16:9, 19.5:9,
// 20:9 and 4:3 no two pieces of the band overlap, the item hint and the open
// special-attack drawer stay off every lane, every fixed text of the band
// fits its box in every language, no text is too small to read, and an error toast shown over a
// popup is what the player sees on top.
#include "scenes/battle/battle_hud.h"

#include "battle/level_fixture.h"
#include "battle_ui/lane_area.h"
#include "battle_ui/level_manager_ui.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "presentation/localized_text.h"
#include "readable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::Vec2;

// The name ends up in the test's own name, so it must be unique and hold only letters, digits and
// underscores; that is why 19.5 is written "19p5". Entries that leave out the lanes get five.
struct ScreenCase {
    std::string name;
    int width;
    int height;
    int lanes = 5;
};

// GoogleTest finds this by argument lookup and prints the name in a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// The constructor prepares the services for one screen shape, and Start() then builds the level
// and its HUD. Every test calls Start() first, because hud is null until then. Rectangles are
// compared in screen pixels, which lets pieces of different canvases be set against each other.
class BattleHudLayout : public battle_test::LevelFixture,
                        public ::testing::WithParamInterface<ScreenCase> {
protected:
    BattleHudLayout()
        : input(engine::Input::Install(World())), ui(engine::ui::UiSystem::Install(World())) {
        const ScreenCase& screen = GetParam();
        // Input, UI and render backend each keep a size of their own. All three must agree, or
        // positions worked out by one would not fit the others.
        input.SetScreenSize(screen.width, screen.height);
        ui.SetScreenSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
        backend.SetOutputSize({screen.width, screen.height});
        // World-space canvases (the lanes) seen through the camera, as the
        // renderer sees them.
        engine::Camera* cam = camera;
        // The lambda keeps the camera pointer itself and not the fixture. Without this view the
        // lanes, which live in world space, could not be placed in the same pixels as the HUD.
        ui.SetWorldView([cam](engine::Affine& out) {
            engine::ui::UiRenderer::CameraToScreen(*cam, out);
            return true;
        });
        localization = World().AddService(std::make_unique<engine::Localization>());
        EXPECT_TRUE(localization->Load(GAME_CONTENT_DIR).errors.empty());
        ui.Sprites().LoadSvgFolder(std::string(GAME_CONTENT_DIR) + "/art/ui/icons", 32, 1.0f);
    }

    // The lane count has to be set before Build(), and the HUD comes after it because it is built
    // from the level's entity. The closing step runs one frame before anything is measured.
    void Start() {
        SelectFactionLevel(0, 0);
        Level(0, 0).SetLanes(GetParam().lanes);
        {
            engine::World::ConstructionScope scope(World());
            Build();
            hud = BuildBattleHud(World(), level->GetEntity());
        }
        Step();
    }

    engine::Entity* Find(const std::string& path) { return World().FindEntity(path, true); }

    // Screen pixels (top-left origin) covered by the element at path.
    Rect ScreenRect(const engine::ui::RectTransform& rt) {
        const Rect local = rt.GetRect();
        // Both corners are folded into a minimum and a maximum, since up on a canvas may be down
        // on the screen. Corners landing at (100, 900) and (300, 840) give x from 100 to 300 and y
        // from 840 to 900. Two opposite corners are enough as long as the element is not rotated.
        Vec2 lo{1e9f, 1e9f};
        Vec2 hi{-1e9f, -1e9f};
        for (Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.XMax(), local.YMax()}}) {
            Vec2 s;
            EXPECT_TRUE(ui.LocalToScreen(rt, corner, s));
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        return Rect::MinMax(lo, hi);
    }
    Rect ScreenRect(const std::string& path) {
        engine::Entity* e = Find(path);
        EXPECT_NE(e, nullptr) << path;
        // A missing element is recorded as a failure and yields an empty rectangle, so the other
        // pieces are still checked. An element that exists must have a RectTransform.
        return e != nullptr ? ScreenRect(*e->GetComponent<engine::ui::RectTransform>()) : Rect{};
    }

    // Touching edges do not count as an overlap.
    static bool Intersect(const Rect& a, const Rect& b) {
        // Half a pixel of overlap is forgiven on each axis to absorb rounding. If a ends at 100.3
        // and b starts at 100, then 100 < 99.8 is false and they only touch; if b starts at 99,
        // they overlap.
        return a.x < b.XMax() - 0.5f && b.x < a.XMax() - 0.5f && a.y < b.YMax() - 0.5f &&
               b.y < a.YMax() - 0.5f;
    }

    engine::Input& input;
    engine::ui::UiSystem& ui;
    engine::Localization* localization = nullptr;
    LevelManagerUI* hud = nullptr;
};

// Every piece of the band a player sees at once, with the drawer open and an
// item chosen (the hint up) and the boost timer running.
const std::vector<std::string> kBandPieces = {
    "HUD/Pause",        "HUD/SpecialDrawer", "HUD/SpecialButton", "HUD/UnitButton/0",
    "HUD/UnitButton/1", "HUD/UnitButton/2",  "HUD/UnitButton/3",  "HUD/UnitButton/4",
    "HUD/Score",        "HUD/ItemButton/0",  "HUD/ItemButton/1",  "HUD/ItemButton/2",
    "HUD/Coins",        "HUD/Crystals",      "HUD/Hint",          "HUD/BoostTimer",
    "HUD/Speed",
};

TEST_P(BattleHudLayout, NoTwoPiecesOfTheBandOverlapAndAllStayOnScreen) {
    Start();
    hud->ButtonSpecialAttackClicked();
    // Gives the drawer time to finish sliding, so its final place is measured and not one on the
    // way.
    RunSeconds(0.5);
    const Rect screen{0.0f, 0.0f, static_cast<float>(GetParam().width),
                      static_cast<float>(GetParam().height)};
    std::vector<Rect> rects;
    for (const std::string& path : kBandPieces) {
        // ScreenRect reads the transform and does not ask whether the element is showing, so a
        // hidden piece has to keep its space free as well.
        rects.push_back(ScreenRect(path));
        const Rect& r = rects.back();
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.XMax() <= screen.XMax() + 0.5f &&
                    r.YMax() <= screen.YMax() + 0.5f)
            << path << " leaves the screen";
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a piece with itself: 17 pieces make
        // 136 pairs.
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(Intersect(rects[i], rects[j]))
                << kBandPieces[i] << " overlaps " << kBandPieces[j];
        }
    }
}

// The same shapes with every lane count a level can have.
class BattleHudOverLanes : public BattleHudLayout {};

TEST_P(BattleHudOverLanes, TheHintAndTheOpenDrawerCoverNoLane) {
    Start();
    hud->ButtonSpecialAttackClicked();
    RunSeconds(0.5);
    const Rect hint = ScreenRect("HUD/Hint");
    // "HUD/SpecialButton" is the panel that slides, while "HUD/SpecialDrawer" is the button that
    // opens and shuts it, so the panel is what could reach a lane.
    const Rect drawer = ScreenRect("HUD/SpecialButton");
    // Only the lanes in use are compared; the HUD holds five whatever the level's count.
    for (int i = 0; i < GetParam().lanes; ++i) {
        const Rect lane = ScreenRect(*hud->_lanes[static_cast<std::size_t>(i)]->RectTransform());
        EXPECT_FALSE(Intersect(hint, lane)) << "the hint covers lane " << i;
        EXPECT_FALSE(Intersect(drawer, lane)) << "the drawer covers lane " << i;
    }
}

TEST_P(BattleHudLayout, EveryFixedTextOfTheBandFitsItsBoxInEveryLanguage) {
    Start();
    std::vector<engine::ui::Text*> texts;
    for (LocalizedText* text : World().FindAll<LocalizedText>(true)) {
        auto* label = text->GetEntity().GetComponent<engine::ui::Text>();
        engine::Entity* e = &text->GetEntity();
        // Climbs until the parent is the entity named "HUD". A label from a popup or another tree
        // reaches a root without a parent instead, and the check after the loop drops it.
        while (e != nullptr && e->Parent() != nullptr && e->Parent()->Name() != "HUD") {
            e = e->Parent();
        }
        if (label != nullptr && e != nullptr && e->Parent() != nullptr) {
            texts.push_back(label);
        }
    }
    // With no labels found the loops below would pass without testing anything.
    ASSERT_FALSE(texts.empty());
    for (const engine::LocaleInfo& locale : localization->Locales()) {
        ASSERT_TRUE(localization->SetSelectedLocale(locale.code));
        // One frame for the labels to take up the new language before they are measured.
        Step();
        for (engine::ui::Text* text : texts) {
            // At the smallest size it may shrink to, never below readable.
            const float size =
                text->ResizeTextForBestFit() ? text->ResizeTextMinSize() : text->FontSize();
            EXPECT_GE(size, 28.0f) << text->GetText();
            const float wanted = text->FontSize();
            // The text is measured at its smallest permitted size and then given its old one back,
            // so each language starts from the designed size. With a font size of 40 and a minimum
            // of 30, the box is tested at 30; without best fit both sizes are the same.
            text->SetFontSize(size);
            const Vec2 box = text->GetRectTransform()->Size();
            const bool wraps =
                text->HorizontalOverflow() == engine::ui::Text::HorizontalWrapMode::Wrap;
            // A wrapping text may take more lines, as long as they fit.
            if (wraps) {
                EXPECT_LE(text->PreferredHeight(), box.y + 0.5f)
                    << locale.code << ": \"" << text->GetText() << "\" is too tall";
            } else {
                EXPECT_LE(text->PreferredWidth(), box.x + 0.5f)
                    << locale.code << ": \"" << text->GetText() << "\" is too wide";
            }
            text->SetFontSize(wanted);
        }
    }
}

TEST_P(BattleHudLayout, NoTextOfTheBattleOrItsPopupsIsTooSmallForAPhone) {
    Start();
    // ADD_FAILURE does not end the test, so one run lists every text that is too small.
    for (const std::string& small : scenes_test::TextsTooSmall(World())) {
        ADD_FAILURE() << small;
    }
}

// The graphic drawn last over a screen point: what the player sees there.
const engine::Entity* TopmostDrawn(engine::ui::UiSystem& ui, Vec2 point) {
    const engine::Entity* top = nullptr;
    // Canvases come in drawing order, back to front, so a later hit simply overwrites an earlier
    // one and the last to remain is on top.
    for (engine::ui::Canvas* canvas : ui.DrawOrder()) {
        std::vector<engine::Entity*> stack{&canvas->GetEntity()};
        // Depth first in child order, as the canvas draws.
        while (!stack.empty()) {
            engine::Entity* e = stack.back();
            stack.pop_back();
            if (!e->ActiveInHierarchy()) {
                continue;
            }
            // A nested canvas with its own sorting is drawn at another point of the order, so its
            // branch is left out here. The first condition keeps a canvas from skipping itself
            // when it is the root of the walk.
            if (auto* nested = e->GetComponent<engine::ui::Canvas>();
                e != &canvas->GetEntity() && nested != nullptr && nested->OverrideSorting()) {
                continue;
            }
            auto* graphic = e->GetComponent<engine::ui::Graphic>();
            auto* rt = e->GetComponent<engine::ui::RectTransform>();
            // Colour and tint alpha are multiplied, so a graphic with either at zero shows nothing
            // and cannot be the topmost one.
            if (graphic != nullptr && rt != nullptr && graphic->Enabled() &&
                graphic->GetColor().a * graphic->Tint().a > 0.0f) {
                Vec2 local;
                if (ui.ScreenToLocal(*rt, point, local) && rt->GetRect().Contains(local)) {
                    top = e;
                }
            }
            // The stack returns the last entity pushed first. Pushing children 2, 1, 0 visits them
            // as 0, 1, 2, so a later sibling overwrites an earlier one, as it does on screen.
            for (std::size_t i = e->ChildCount(); i > 0; --i) {
                stack.push_back(e->GetChild(i - 1));
            }
        }
    }
    return top;
}

TEST_P(BattleHudLayout, AToastShownOverAPopupIsTheTopmostThingDrawn) {
    Start();
    hud->EnablePopup(hud->_pauseMenu.Get());
    engine::Entity* toast = hud->_toastError.Get();
    ASSERT_NE(toast, nullptr);
    toast->SetActive(true);
    Step();
    const Rect box = ScreenRect(*toast->GetComponent<engine::ui::RectTransform>());
    // Samples halfway across the toast and ten pixels below its top edge; y grows downwards here.
    const engine::Entity* top = TopmostDrawn(ui, {box.x + box.width * 0.5f, box.y + 10.0f});
    ASSERT_NE(top, nullptr);
    bool inToast = false;
    // The topmost graphic may be a child of the toast, such as its text, so its ancestors are
    // searched as well.
    for (const engine::Entity* e = top; e != nullptr; e = e->Parent()) {
        inToast = inToast || e == toast;
    }
    EXPECT_TRUE(inToast) << "drawn on top: " << top->Name();
}

const std::vector<ScreenCase> kShapes = {
    {"Wide16by9", 1920, 1080},
    {"Tall19p5by9", 2340, 1080},
    {"Tall20by9", 2400, 1080},
    {"Tablet4by3", 2048, 1536},
};

// Four shapes with one to five lanes each make 20 cases, named for example "Wide16by9With3Lanes".
std::vector<ScreenCase> ShapesWithEveryLaneCount() {
    std::vector<ScreenCase> cases;
    for (const ScreenCase& shape : kShapes) {
        for (int lanes = 1; lanes <= 5; ++lanes) {
            cases.push_back({shape.name + "With" + std::to_string(lanes) + "Lanes", shape.width,
                             shape.height, lanes});
        }
    }
    return cases;
}

// The general layout tests run once for each of the four shapes, with the default five lanes. Only
// the test of the hint and the drawer against the lanes is repeated for every lane count.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, BattleHudLayout, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(PhoneShapes, BattleHudOverLanes,
                         ::testing::ValuesIn(ShapesWithEveryLaneCount()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
