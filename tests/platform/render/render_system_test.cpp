// What the render system asks the backend to draw: where sprites land, how a
// turned sprite mirrors, the draw order, culling, batching and overlays.
#include "platform/render/render_system.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vertex;
using render_testing::RenderFixture;

// Runs frames through the world and then checks what the null backend recorded, or the counts the
// system kept, rather than the state of the sprites. DrawnQuads turns the recorded triangles back
// into one quad a sprite, which the position and order tests read. A frame has to be drawn between
// arranging the scene and reading it, because the record holds the last frame. Pixel values follow
// from the fixture's screen, where one world unit is 108 px and the world origin is at (960, 540).
class RenderSystemTest : public RenderFixture {
protected:
    // Vertices of every sprite drawn last frame, four a sprite (top-left,
    // top-right, bottom-right, bottom-left of the art), in draw order.
    std::vector<std::vector<Vertex>> DrawnQuads() const {
        std::vector<std::vector<Vertex>> quads;
        for (const auto& call : backend.Calls()) {
            // Each quad comes as triangles (0, 1, 2) and (0, 2, 3).
            for (std::size_t i = 0; i + 5 < call.vertices.size(); i += 6) {
                // The six vertices are corners 0, 1, 2, 0, 2, 3, so i + 3 and i + 4 are repeats
                // and i + 5 supplies the bottom-left corner.
                quads.push_back({call.vertices[i], call.vertices[i + 1], call.vertices[i + 2],
                                 call.vertices[i + 5]});
            }
        }
        return quads;
    }
};

TEST_F(RenderSystemTest, SpriteLandsAtItsScreenPositionAroundItsPivot) {
    // 108 px = 1 world unit on a 1080 px high screen with orthographic size 5.
    const engine::Sprite* s = SolidSprite("box", 216, 108, {255, 0, 0, 255}, {0.5f, 0.0f}, 108.0f);
    Show(s, {1.0f, 2.0f, 0.0f});
    Step();
    auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    // The art is 2 × 1 units with its pivot at the bottom middle. Around the pivot at (1068, 324)
    // it spans x from 960 to 1176 and y from 216 to 324.
    const float cx = 960.0f + 108.0f;
    const float feet = 540.0f - 2.0f * 108.0f;
    EXPECT_NEAR(quads[0][0].position.x, cx - 108.0f, 1e-3f);
    EXPECT_NEAR(quads[0][0].position.y, feet - 108.0f, 1e-3f);
    EXPECT_NEAR(quads[0][2].position.x, cx + 108.0f, 1e-3f);
    EXPECT_NEAR(quads[0][2].position.y, feet, 1e-3f);
    EXPECT_EQ(backend.Presents(), 1);
}

// The turn and scale go on the transform and flipX on the renderer; mirrored is the outcome
// expected of all three together.
struct MirrorCase {
    const char* name;
    Vec3 euler;
    Vec3 scale;
    bool flipX;
    bool mirrored;
};

class RenderSystemMirror : public RenderSystemTest,
                           public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(RenderSystemMirror, LeftEdgeOfTheArtEndsOnTheExpectedSide) {
    const MirrorCase& c = GetParam();
    // Pivot off-centre, so a mirror about the pivot is told from a shift.
    const engine::Sprite* s = SolidSprite("unit", 100, 100, {255, 255, 255, 255}, {0.25f, 0.0f});
    engine::SpriteRenderer* r = Show(s, {});
    r->GetTransform().SetLocalEulerAngles(c.euler);
    r->GetTransform().SetLocalScale(c.scale);
    r->SetFlipX(c.flipX);
    Step();
    auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    const Vertex& artLeft = quads[0][0];  // carries the art's left texture edge
    const Vertex& artRight = quads[0][1];
    // Corners must keep their texture coordinates, with the mirror showing in positions alone. If
    // the coordinates swapped as well, the two would cancel and the position checks below would
    // prove nothing.
    EXPECT_LT(artLeft.uv.x, artRight.uv.x);
    if (c.mirrored) {
        // The 100 px art is 108 px wide on screen, a quarter of it 27 px. Mirrored about the
        // pivot, its left edge lands at 987 and its right at 906. A mirror about the art's own
        // middle would put the left edge at 1041, 81 px from the pivot, and fail.
        EXPECT_GT(artLeft.position.x, artRight.position.x);
        // Art extends 0.75 of its width on the left of the pivot now.
        EXPECT_NEAR(artLeft.position.x - 960.0f, 0.25f * 100.0f * 1.08f, 1e-2f);
    } else {
        EXPECT_LT(artLeft.position.x, artRight.position.x);
        EXPECT_NEAR(960.0f - artLeft.position.x, 0.25f * 100.0f * 1.08f, 1e-2f);
    }
}

// Each single mirror reverses the art, whichever way it is asked for; a turn and a flip together
// cancel out, so the last case expects the plain picture.
INSTANTIATE_TEST_SUITE_P(
    Turns, RenderSystemMirror,
    ::testing::Values(MirrorCase{"Plain", {0, 0, 0}, {1, 1, 1}, false, false},
                      MirrorCase{"TurnedAboutY", {0, 180, 0}, {1, 1, 1}, false, true},
                      MirrorCase{"NegativeScaleX", {0, 0, 0}, {-1, 1, 1}, false, true},
                      MirrorCase{"FlipX", {0, 0, 0}, {1, 1, 1}, true, true},
                      MirrorCase{"TurnedAndFlipped", {0, 180, 0}, {1, 1, 1}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderSystemTest, TurnedParentMirrorsItsChildren) {
    const engine::Sprite* s = SolidSprite("unit", 100, 100);
    engine::Entity* parent = World().CreateEntity("Unit");
    // A half turn about y takes the child's local (1, 0, 0) to world (-1, 0, 0), which is 852 px.
    // It also swaps the child's own edges, so the art's left is at 906 and its right at 798.
    parent->GetTransform().SetLocalEulerAngles({0, 180, 0});
    engine::Entity* body = World().CreateEntity("Body", parent);
    body->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    body->AddComponent<engine::SpriteRenderer>()->SetSprite(s);
    Step();
    auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    // The child sits one unit to the left of its turned parent.
    EXPECT_NEAR((quads[0][0].position.x + quads[0][1].position.x) * 0.5f, 960.0f - 108.0f, 1e-2f);
    EXPECT_GT(quads[0][0].position.x, quads[0][1].position.x);
}

TEST_F(RenderSystemTest, DrawsByLayerThenOrderThenFirstEnabled) {
    struct Item {
        const char* name;
        int layer;
        int order;
    };
    // The values set layer against order: "front" has the lowest order yet comes last, and "bg"
    // the highest yet comes first. "b", "a" and "c" tie on both, so they must keep the order they
    // were shown in, not that of their names.
    const std::vector<Item> items = {{"front", 1, -5}, {"back", 0, 10}, {"b", 0, 3},
                                     {"a", 0, 3},      {"bg", -1, 99},  {"c", 0, 3}};
    const engine::Sprite* s = SolidSprite("unit", 10, 10);
    std::vector<engine::SpriteRenderer*> made;
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::SpriteRenderer* r = Show(s, {static_cast<float>(i) * 0.5f - 1.0f, 0, 0});
        r->SetSortingLayer(items[i].layer);
        r->SetSortingOrder(items[i].order);
        made.push_back(r);
    }
    Step();
    std::vector<std::string> drawn;
    for (const auto& q : DrawnQuads()) {
        for (std::size_t i = 0; i < made.size(); ++i) {
            // Items stand 54 px apart, so a quad whose middle is within half a pixel of this x can
            // belong to one item alone.
            const float x = 960.0f + (static_cast<float>(i) * 0.5f - 1.0f) * 108.0f;
            if (std::abs((q[0].position.x + q[1].position.x) * 0.5f - x) < 0.5f) {
                drawn.push_back(items[i].name);
            }
        }
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"bg", "b", "a", "c", "back", "front"}));
}

TEST_F(RenderSystemTest, HiddenAndOffScreenSpritesAreNotDrawn) {
    const engine::Sprite* s = SolidSprite("unit", 100, 100);
    Show(s, {0, 0, 0}, "Seen");
    Show(s, {20.0f, 0, 0}, "FarRight");
    // Its top edge is at -5.5, under the view's bottom at -5, so it is culled like the one far to
    // the right.
    Show(s, {0, -6.0f, 0}, "Below");
    // The centre is outside the view, but the right edge at -9.2 + 0.5 = -8.7 is past the view's
    // left edge at -8.889. Culling by centre would lose it.
    Show(s, {-9.2f, 0, 0}, "HalfOnLeftEdge");
    Show(s, {1, 1, 0}, "Disabled")->SetEnabled(false);
    Show(s, {1, 1, 0}, "Inactive")->GetEntity().SetActive(false);
    Show(s, {1, 1, 0}, "Clear")->SetColor(engine::Color::White().WithAlpha(0.0f));
    Show(nullptr, {1, 1, 0}, "NoSprite");
    Step();
    // The last four sprites count as neither drawn nor culled: the culled figure covers just the
    // two that lie outside the view.
    EXPECT_EQ(system->Stats().spritesDrawn, 2);
    EXPECT_EQ(system->Stats().spritesCulled, 2);
}

TEST_F(RenderSystemTest, ReenabledSpriteKeepsItsPlaceAmongEquals) {
    const engine::Sprite* s = SolidSprite("unit", 10, 10);
    engine::SpriteRenderer* first = Show(s, {-1, 0, 0});
    Show(s, {1, 0, 0});
    // A frame is drawn while it is off, so the system has seen it gone before it returns. If
    // enabling it again sent it to the back of its equals, the sprite at x = 1 would be drawn
    // first and the last check would fail.
    first->SetEnabled(false);
    Step();
    first->SetEnabled(true);
    Step();
    auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[0][0].position.x, 960.0f);
}

TEST_F(RenderSystemTest, SpritesSharingATextureGoInOneCall) {
    const engine::Sprite* a = SolidSprite("a", 10, 10);
    const engine::Sprite* b = SolidSprite("b", 10, 10);
    for (int i = 0; i < 50; ++i) {
        // Neighbours in draw order alternate between two sprites, so a single call for all 50
        // shows that both share one atlas texture. Two triangles each make the 100 counted below.
        Show(i % 2 == 0 ? a : b, {static_cast<float>(i % 10) - 5.0f, 0, 0});
    }
    Step();
    EXPECT_EQ(system->Stats().drawCalls, 1);
    EXPECT_EQ(backend.TriangleCount(), 100u);
}

TEST_F(RenderSystemTest, ChangingTexturesInDrawOrderSplitsTheBatch) {
    // A one-pixel-padded 64 page holds one 60 × 60 sprite, so each is alone.
    engine::SpriteLibrary small(backend, {.pageSize = {64, 64}, .padding = 1});
    auto a = small.AddSprite("a", engine::Image(60, 60, {255, 0, 0, 255}));
    auto b = small.AddSprite("b", engine::Image(60, 60, {0, 0, 255, 255}));
    ASSERT_TRUE(a.Ok() && b.Ok());
    ASSERT_NE(a.Value()->texture, b.Value()->texture);
    // Sorting order forces a, b, a, b, so the texture changes at each step. Grouping by texture
    // would need just two calls, but would break the draw order.
    for (int i = 0; i < 4; ++i) {
        Show(i % 2 == 0 ? a.Value() : b.Value(), {0, 0, 0})->SetSortingOrder(i);
    }
    Step();
    EXPECT_EQ(system->Stats().drawCalls, 4);
}

TEST_F(RenderSystemTest, ClearsToTheMainCameraBackground) {
    camera->SetBackgroundColor(engine::Color::Hex(0x336699));
    Step();
    EXPECT_EQ(backend.LastClear(), engine::Color::Hex(0x336699));
}

TEST_F(RenderSystemTest, OverlaysDrawAfterSpritesInOrderUntilDropped) {
    Show(SolidSprite("unit", 10, 10), {});
    std::vector<std::string> seen;
    // Each overlay notes its name and how many draw calls the backend already holds; ":1" means
    // the sprite batch went in before it.
    auto note = [&](const char* what) {
        return [&seen, what, this](engine::RenderBackend&) {
            seen.push_back(std::string(what) + ":" + std::to_string(backend.Calls().size()));
        };
    };
    // Added first but with order 100, so it must still run last. The other two share the default
    // order and run as they were added.
    engine::Subscription late = system->AddOverlay(note("screenshot"), 100);
    engine::Subscription ui = system->AddOverlay(note("ui"));
    engine::Subscription hud = system->AddOverlay(note("hud"));
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"ui:1", "hud:1", "screenshot:1"}));
    seen.clear();
    hud.Reset();
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"ui:1", "screenshot:1"}));
}

TEST_F(RenderSystemTest, OverlayAddedOrDroppedWhileDrawingTakesEffectSafely) {
    std::vector<std::string> seen;
    engine::Subscription added;
    engine::Subscription self;
    // The callback drops its own subscription and adds another while the system is going through
    // its overlays, so that walk must survive both changes. Both handles are declared outside, as
    // the callback needs to reach them.
    self = system->AddOverlay([&](engine::RenderBackend&) {
        seen.push_back("self");
        self.Reset();
        added = system->AddOverlay([&](engine::RenderBackend&) { seen.push_back("added"); }, -1);
    });
    Step();
    // The new overlay waits for the next frame, even though its order of -1 would put it ahead of
    // the running one.
    EXPECT_EQ(seen, (std::vector<std::string>{"self"}));
    Step();
    // The list is not cleared between frames, so a second "self" here would mean the dropped
    // overlay ran again.
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "added"}));
}

TEST_F(RenderSystemTest, DoesNotPresentWhenToldNot) {
    system->SetPresentsFrames(false);
    Step(3);
    // Frames are still begun with presenting off; just the final hand-over is left out.
    EXPECT_EQ(backend.FramesBegun(), 3);
    EXPECT_EQ(backend.Presents(), 0);
}

TEST(RenderSystemAttach, FindsSpritesEnabledBeforeItExisted) {
    engine::NullRenderBackend backend;
    testing_support::TestWorld w;
    engine::SpriteLibrary library(backend);
    auto sprite = library.AddSprite("dot", engine::Image(4, 4));
    w.World().CreateEntity("Eye")->AddComponent<engine::Camera>();
    w.World().CreateEntity("Dot")->AddComponent<engine::SpriteRenderer>()->SetSprite(
        sprite.Value());
    // Attached last on purpose: the renderer was enabled with no system there to notice it, so
    // Attach has to pick up what the world already holds.
    engine::RenderSystem* system = engine::RenderSystem::Attach(w.World(), backend);
    w.Step();
    EXPECT_EQ(system->Stats().spritesDrawn, 1);
}

// Drawing between two ticks: a sprite that moved one unit in the last tick
// is drawn the given share of the way; one shown after the capture, and
// every sprite at full interpolation, where it stands.
TEST_F(RenderSystemTest, SpritesAreDrawnBetweenTheLastTwoTicks) {
    const engine::Sprite* s = SolidSprite("box", 108, 108, {255, 0, 0, 255}, {0.5f, 0.5f}, 108.0f);
    engine::SpriteRenderer* mover = Show(s, {0.0f, 0.0f, 0.0f}, "Mover");
    Step();
    // The capture must come before the move: it stores x = 0 as the start, and the position set
    // next is the end.
    system->CaptureTickPositions();
    mover->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    // Shown after the capture, it has no earlier position to start from, so its left edge stays at
    // 960 - 216 - 54 = 690 for each alpha.
    Show(s, {-2.0f, 0.0f, 0.0f}, "Newcomer");
    struct Case {
        float alpha;
        float moverLeft;
    };
    // The left edge starts at 906 and the move is 108 px, so alpha 0.25 gives 906 + 27 = 933 and
    // alpha 1 gives 1014.
    for (const Case c : {Case{0.0f, 960.0f - 54.0f}, Case{0.25f, 960.0f - 54.0f + 27.0f},
                         Case{1.0f, 960.0f - 54.0f + 108.0f}}) {
        system->SetInterpolation(c.alpha);
        // Draws directly instead of stepping the world, so the same pair of tick positions serves
        // all three alphas.
        system->RenderFrame();
        const auto quads = DrawnQuads();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_NEAR(quads[0][0].position.x, c.moverLeft, 1e-3f) << "alpha " << c.alpha;
        EXPECT_NEAR(quads[1][0].position.x, 960.0f - 216.0f - 54.0f, 1e-3f) << "alpha " << c.alpha;
    }
}

}  // namespace
