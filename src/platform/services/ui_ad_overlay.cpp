/*
 * Builds the full-screen ad out of UI entities when an ad opens, keeps its countdown current and
 * tears it down when it closes. Attach gives the overlay to the network and adds a back-key check
 * to the Input phase. Show clears any earlier screen, resets the countdown state, calls Build and
 * then SetSecondsLeft, which later moves the bar, ring and text and switches once to the earned
 * look at zero. Build keeps handles to the parts that change, and the later steps work through
 * those. The close button and the back key both end in the network's CloseAd.
 */
#include "platform/services/ui_ad_overlay.h"

#include "platform/input/input.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

using ui::Image;
using ui::TextAnchor;
using ui::UiSpriteSet;

// The game's warm palette, with a cool showcase so the product stands out.
namespace palette {
constexpr Color kBackdrop = Color::Hex(0x140C07);
constexpr Color kGlow = Color::Hex(0x5A3418, 0.4f);
constexpr Color kCard = Color::Hex(0xF4E4C1);
constexpr Color kCardEdge = Color::Hex(0xD9B98A);
constexpr Color kInk = Color::Hex(0x4A2A12);
constexpr Color kInkSoft = Color::Hex(0x8A6240);
constexpr Color kCream = Color::Hex(0xFFF4DC);
constexpr Color kBanner = Color::Hex(0xB8501E);
constexpr Color kGreen = Color::Hex(0x5BB33A);
constexpr Color kOrange = Color::Hex(0xF0901E);
constexpr Color kRed = Color::Hex(0xD8452F);
constexpr Color kRedDeep = Color::Hex(0x8E2A1C);
constexpr Color kGold = Color::Hex(0xFFC93C);
constexpr Color kTrack = Color::Hex(0x6E4A2E);
constexpr Color kShadow = Color{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kSky = Color::Hex(0x2F7FB8);
constexpr Color kSkyMid = Color::Hex(0x4A9BD4);
constexpr Color kSkyLight = Color::Hex(0x6BB5E3);
constexpr Color kSkyFloor = Color::Hex(0x1E5A85, 0.8f);
constexpr Color kGlass = Color::Hex(0xDCEFF8);
constexpr Color kPotion = Color::Hex(0xC93F8E);
constexpr Color kCork = Color::Hex(0xA8743A);
constexpr Color kCorkTop = Color::Hex(0xC8925A);
constexpr Color kShine = Color{1.0f, 1.0f, 1.0f, 0.6f};
}  // namespace palette

// The close button's two looks.
constexpr Vec2 kCloseRound{112.0f, 112.0f};
// As tall as the round look. The button hangs from its top right corner, so going from 112 to 480
// wide moves its left edge 368 units inward and leaves the right edge in place.
constexpr Vec2 kCloseEarned{480.0f, 112.0f};

// Builds rectangles, panels and labels; nothing in the ad but the backdrop
// and the close button takes taps.
class Builder {
public:
    explicit Builder(World& world) : _world(world) {}

    // Both anchors sit on one point, so the size delta is the real size, and position is the
    // offset from that point to the pivot. With anchor and pivot both {0, 1}, for example,
    // position places the top left corner relative to the parent's top left corner, and going down
    // means a negative y.
    ui::RectTransform* Rect(Entity* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                            Vec2 pivot = {0.5f, 0.5f}) {
        Entity* e = _world.CreateEntity(name, parent);
        auto* rt = e->AddComponent<ui::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // Makes a point-sized rectangle first, then spreads its anchors over the whole parent, so it
    // follows the parent when that is resized. The inset is taken off each side: 5 inside the 1000
    // by 30 bar leaves 990 by 20.
    ui::RectTransform* Fill(Entity* parent, const char* name, float inset = 0.0f) {
        ui::RectTransform* rt = Rect(parent, name, {0, 0}, {}, {});
        rt->SetAnchors({0, 0}, {1, 1});
        rt->Stretch({inset, inset}, {inset, inset});
        return rt;
    }
    // Panels, outlines and shadows are sliced so their corners keep their shape at any size; other
    // sprites are drawn simple. The test compares pointers, not characters, so pass the
    // UiSpriteSet constants themselves. Callers that need another type, such as Filled, set it
    // afterwards.
    Image* Paint(ui::RectTransform* rt, Color color, const char* sprite = UiSpriteSet::kPanel) {
        auto* img = rt->GetEntity().AddComponent<Image>();
        img->SetSprite(sprite);
        img->SetType(sprite == UiSpriteSet::kPanel || sprite == UiSpriteSet::kPanelSmall ||
                             sprite == UiSpriteSet::kPanelOutline || sprite == UiSpriteSet::kShadow
                         ? Image::Type::Sliced
                         : Image::Type::Simple);
        img->SetColor(color);
        // Off by default, so that decoration lying over the close button can't catch its taps. The
        // backdrop and the close button turn it on again after painting.
        img->SetRaycastTarget(false);
        return img;
    }
    // Unequal sides give an ellipse: the showcase floor is a disc of 330 by 56.
    Image* Disc(Entity* parent, const char* name, Vec2 position, Vec2 size, Color color) {
        return Paint(Rect(parent, name, {0.5f, 0.5f}, position, size), color, UiSpriteSet::kCircle);
    }
    // White leaves the sprite's own colours untinted, and the kept aspect fits a sprite that isn't
    // square inside the square box.
    Image* Icon(Entity* parent, const char* name, const char* sprite, Vec2 position, float size) {
        Image* img =
            Paint(Rect(parent, name, {0.5f, 0.5f}, position, {size, size}), Color::White(), sprite);
        img->SetPreserveAspect(true);
        return img;
    }
    // A panel with a soft shadow under it (made first, so drawn first).
    ui::RectTransform* Shadowed(Entity* parent, const char* name, Vec2 anchor, Vec2 position,
                                Vec2 size) {
        // The shadow is a sibling of the panel, 24 units larger on each side and 16 lower. The
        // 1360 by 640 card at y 20 gets a shadow of 1408 by 688 at y 4. The panel itself comes
        // back unpainted.
        Paint(Rect(parent, "Shadow", anchor, position + Vec2{0, -16}, size + Vec2{48, 48}),
              palette::kShadow, UiSpriteSet::kShadow);
        return Rect(parent, name, anchor, position, size);
    }
    // Spreads the text over its parent on an entity of its own, so the alignment works within the
    // parent's bounds. Use Style instead when the rectangle has already been placed.
    ui::Text* Label(Entity* parent, const char* name, std::string text, float size, Color color,
                    TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
        ui::RectTransform* rt = Fill(parent, name);
        return Style(rt, std::move(text), size, color, align, bold);
    }
    ui::Text* Style(ui::RectTransform* rt, std::string text, float size, Color color,
                    TextAnchor align, bool bold) {
        auto* t = rt->GetEntity().AddComponent<ui::Text>();
        t->SetText(std::move(text));
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetAlignment(align);
        t->SetFontStyle(bold ? ui::Text::FontStyle::Bold : ui::Text::FontStyle::Normal);
        t->SetRaycastTarget(false);
        return t;
    }

private:
    World& _world;
};

// The product: a round potion flask with a cork and a label, glowing on a
// blue stage with sparkles and bubbles.
void BuildShowcase(Builder& b, Entity* card) {
    // Pinned to the middle of the card's left edge, the stage covers x 36 to 576, which leaves 52
    // units before the text column of BuildPitch at 628.
    ui::RectTransform* stage = b.Rect(card, "Showcase", {0, 0.5f}, {36, 0}, {540, 548}, {0, 0.5f});
    b.Paint(stage, palette::kSky);
    Entity* s = &stage->GetEntity();
    b.Disc(s, "HaloOuter", {0, 10}, {470, 470}, palette::kSkyMid);
    b.Disc(s, "HaloInner", {0, 10}, {340, 340}, palette::kSkyLight);
    b.Disc(s, "Floor", {0, -214}, {330, 56}, palette::kSkyFloor);

    Entity* flask = &b.Rect(s, "Flask", {0.5f, 0.5f}, {0, -40}, {300, 460})->GetEntity();
    // Later siblings draw over earlier ones, so the order here makes the outline. Both dark rims
    // come first and are 12 units wider per side than the glass over them. Drawing a whole neck
    // and then a whole body would leave a dark line where they meet.
    b.Paint(b.Rect(flask, "NeckRim", {0.5f, 0.5f}, {0, 150}, {108, 150}), palette::kInk,
            UiSpriteSet::kPanelSmall);
    b.Disc(flask, "BodyRim", {0, -40}, {292, 292}, palette::kInk);
    b.Paint(b.Rect(flask, "Neck", {0.5f, 0.5f}, {0, 150}, {84, 146}), palette::kGlass,
            UiSpriteSet::kPanelSmall);
    b.Disc(flask, "Glass", {0, -40}, {268, 268}, palette::kGlass);
    Image* liquid = b.Disc(flask, "Potion", {0, -40}, {248, 248}, palette::kPotion);
    // Paint made the disc simple, so the type is changed before the fill is set. Filling from the
    // bottom to 0.64 cuts the 248-unit disc flat about 159 units up, which looks like the surface
    // of the liquid.
    liquid->SetType(Image::Type::Filled);
    liquid->SetFillMethod(Image::FillMethod::Vertical);
    liquid->SetFillOrigin(static_cast<int>(Image::Origin::Bottom));
    liquid->SetFillAmount(0.64f);
    b.Disc(flask, "Shine", {-78, 0}, {34, 92}, palette::kShine);
    b.Disc(flask, "Glint", {-64, -76}, {22, 22}, palette::kShine);
    ui::RectTransform* tag = b.Rect(flask, "Tag", {0.5f, 0.5f}, {0, -78}, {190, 72});
    b.Paint(tag, palette::kGold, UiSpriteSet::kPanelSmall);
    b.Label(&tag->GetEntity(), "Text", "FIZZ", 40.0f, palette::kInk, TextAnchor::MiddleCenter,
            true);
    b.Paint(b.Rect(flask, "Cork", {0.5f, 0.5f}, {0, 236}, {116, 62}), palette::kCork,
            UiSpriteSet::kPanelSmall);
    b.Paint(b.Rect(flask, "CorkTop", {0.5f, 0.5f}, {0, 254}, {116, 26}), palette::kCorkTop,
            UiSpriteSet::kPanelSmall);

    b.Disc(s, "Bubble", {84, 170}, {26, 26}, palette::kShine);
    b.Disc(s, "Bubble", {116, 214}, {16, 16}, palette::kShine);
    b.Disc(s, "Bubble", {78, 236}, {12, 12}, palette::kShine);
    b.Icon(s, "Sparkle", "starFilled", {-196, 178}, 64);
    b.Icon(s, "Sparkle", "starFilled", {196, 96}, 46);
    b.Icon(s, "Sparkle", "starFilled", {-178, -150}, 38);
}

// Name, promise, rating, price and the call to action.
void BuildPitch(Builder& b, Entity* card) {
    constexpr float kLeft = 628.0f;
    constexpr float kWidth = 676.0f;
    // Places one row of the text column, with top measured downward from the card's top edge as a
    // negative number. Rows must be spaced by hand: Maker starts at -58 and is 44 high, so Name
    // can start at -102.
    auto line = [&](const char* name, float top, float height) {
        return b.Rect(card, name, {0, 1}, {kLeft, top}, {kWidth, height}, {0, 1});
    };
    b.Style(line("Maker", -58, 44), "Wizard Wally's", 32.0f, palette::kBanner,
            TextAnchor::MiddleLeft, true);
    b.Style(line("Name", -102, 84), "Fizzbang Potion", 62.0f, palette::kInk, TextAnchor::MiddleLeft,
            true);
    ui::Text* promise =
        b.Style(line("Promise", -196, 96), "Sparkling courage in every sip. Knights swear by it!",
                32.0f, palette::kInkSoft, TextAnchor::UpperLeft, false);
    promise->SetLineSpacing(1.1f);
    // The stars are sprite tags inside the string, so they flow on one line with the rating and
    // take their size from the text layout.
    std::string stars;
    for (int i = 0; i < 5; ++i) {
        stars += "<sprite name=\"starFilled\">";
    }
    b.Style(line("Rating", -304, 52), stars + "  <b>4.9</b>  <color=#8A6240>(12k reviews)</color>",
            34.0f, palette::kInk, TextAnchor::MiddleLeft, false);
    b.Style(line("Price", -364, 52), "Only <b>3</b> <sprite name=\"regularCurrency\"> a bottle",
            34.0f, palette::kInk, TextAnchor::MiddleLeft, false);

    // Only a picture of a button: it has no Button component and its images take no taps, so a tap
    // here lands on the backdrop.
    ui::RectTransform* call = b.Rect(card, "GetYours", {0, 0}, {kLeft, 44}, {kWidth, 104}, {0, 0});
    b.Paint(call, palette::kOrange);
    b.Paint(b.Rect(&call->GetEntity(), "Lip", {0.5f, 0}, {0, 0}, {kWidth, 14}, {0.5f, 0}),
            Color{0, 0, 0, 0.18f}, UiSpriteSet::kPanelSmall);
    b.Label(&call->GetEntity(), "Label", "Get yours today!", 44.0f, palette::kCream,
            TextAnchor::MiddleCenter, true);
}

}  // namespace

// The raw pointer is taken before the move, which empties the unique_ptr. The hook keeps a
// reference to the network, so the network must live as long as the hook can run.
UiAdOverlay& UiAdOverlay::Attach(World& world, AdNetwork& network) {
    auto overlay = std::make_unique<UiAdOverlay>(world, network);
    UiAdOverlay* raw = overlay.get();
    network.SetOverlay(std::move(overlay));
    // The pointer comparison has to come first: once the network holds another overlay, raw may
    // point to a destroyed one and must not be followed.
    world.AddPhaseHook(FramePhase::Input, [&network, raw] {
        // Only while this overlay is still the network's.
        if (network.Overlay() == raw && network.Showing() && raw->Root() != nullptr) {
            raw->ReadBackKey();
        }
    });
    return *raw;
}

// The placement name isn't used; the same ad is shown for each. An earlier screen is switched off
// before it is destroyed, so two ads are not active together. The full length is kept in _seconds
// as the base for the bar and ring.
void UiAdOverlay::Show(std::string_view, float seconds) {
    if (Entity* old = _root.Get()) {
        old->SetActive(false);
        _world->Destroy(old);
    }
    _seconds = seconds;
    // No positive time rounds up to -1, so the first SetSecondsLeft is sure to write the text,
    // even if the last ad ended on the same number.
    _shownWholeSeconds = -1;
    _shownEarned = false;
    // SetSecondsLeft returns early without a root, so Build must come first. A length of zero or
    // less goes straight to the earned look.
    Build();
    SetSecondsLeft(seconds);
}

// Can be called with no ad open. Clearing _root also quiets the back-key hook and turns later
// SetSecondsLeft calls into no-ops. _shownEarned is left alone, so ShowsEarned still tells how the
// last ad ended until the next Show.
void UiAdOverlay::Hide() {
    _closeClicked.Reset();
    if (Entity* root = _root.Get()) {
        // Gone for taps and finders at once; destroyed at the end of the frame.
        root->SetActive(false);
        _world->Destroy(root);
    }
    _root.Reset();
}

void UiAdOverlay::SetSecondsLeft(float seconds) {
    if (_root.Get() == nullptr) {
        return;
    }
    // Calls may go on arriving at zero; the flag lets the change to the earned look happen once
    // for each Show.
    if (seconds <= 0.0f) {
        if (!_shownEarned) {
            ShowEarned();
        }
        return;
    }
    // The share of time left: 6 of 15 seconds gives 0.4, so the bar ends at 40 percent of its
    // area. The test avoids dividing by zero, and the cap below keeps the bar inside its track if
    // more time is reported than the ad began with.
    const float left = _seconds > 0.0f ? seconds / _seconds : 0.0f;
    if (ui::RectTransform* fill = _barFill.Get()) {
        fill->SetAnchorMax({std::min(1.0f, left), 1.0f});
    }
    if (ui::Image* ring = _closeRing.Get()) {
        ring->SetFillAmount(left);
    }
    // The text changes once a second, so it is drawn again only then.
    const int whole = static_cast<int>(std::ceil(seconds));
    // Rounding up keeps the count from showing 0 while time remains: 4.2 shows 5, and 0.3 shows 1.
    if (whole != _shownWholeSeconds) {
        _shownWholeSeconds = whole;
        if (ui::Text* text = _countdownText.Get()) {
            text->SetText("Your reward in <color=#FFC93C>" + std::to_string(whole) + "</color> s");
        }
    }
}

// Siblings draw in the order they are made, so this runs from back to front: backdrop, glow,
// titles, card, countdown, close button. Moving a block changes what covers what.
void UiAdOverlay::Build() {
    Builder b(*_world);
    Entity* root = _world->CreateEntity(kRootName);
    // Keeps the ad up when a scene is loaded while it shows; its removal is left to Show and Hide.
    _world->DontDestroyOnLoad(root);
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
    _root = root;

    // The dark panel takes every tap that misses the close button, so
    // nothing under the ad can be pressed.
    b.Paint(b.Fill(root, "Backdrop"), palette::kBackdrop, UiSpriteSet::kWhite)
        ->SetRaycastTarget(true);
    b.Paint(b.Rect(root, "Glow", {0.5f, 0.5f}, {0, 10}, {1800, 940}), palette::kGlow,
            UiSpriteSet::kShadow);

    // The tag ends at x 152 and the title starts at 174, both 50 below the top edge and 56 high,
    // so they read as one line.
    ui::RectTransform* tag = b.Rect(root, "AdTag", {0, 1}, {64, -50}, {88, 56}, {0, 1});
    b.Paint(tag, palette::kGold, UiSpriteSet::kPanelSmall);
    b.Label(&tag->GetEntity(), "Text", "AD", 32.0f, palette::kInk, TextAnchor::MiddleCenter, true);
    b.Style(b.Rect(root, "Title", {0, 1}, {174, -50}, {700, 56}, {0, 1}), "Advertisement", 44.0f,
            palette::kCream.WithAlpha(0.9f), TextAnchor::MiddleLeft, true);

    ui::RectTransform* card = b.Shadowed(root, "Card", {0.5f, 0.5f}, {0, 20}, {1360, 640});
    b.Paint(card, palette::kCard);
    b.Paint(b.Fill(&card->GetEntity(), "Edge"), palette::kCardEdge, UiSpriteSet::kPanelOutline);
    BuildShowcase(b, &card->GetEntity());
    BuildPitch(b, &card->GetEntity());
    // The centre pivot sits near the card's top left corner, so before the tilt the badge reaches
    // 41 units past the left edge and 49 above the top. The turn is set on the badge entity, so
    // its face and text tilt with it.
    ui::RectTransform* badge = b.Rect(&card->GetEntity(), "New", {0, 1}, {34, -26}, {150, 150});
    badge->GetEntity().GetTransform().SetLocalEulerAngles({0, 0, 14});
    b.Paint(badge, palette::kRedDeep, UiSpriteSet::kCircle);
    // The inset leaves a rim of the deeper red, 7 units wide, around the face.
    b.Paint(b.Fill(&badge->GetEntity(), "Face", 7), palette::kRed, UiSpriteSet::kCircle);
    b.Label(&badge->GetEntity(), "Text", "NEW!", 42.0f, palette::kCream, TextAnchor::MiddleCenter,
            true);

    // Seconds left and a bar that shrinks with them.
    ui::RectTransform* countdown =
        b.Rect(root, "Countdown", {0.5f, 0}, {0, 46}, {1000, 150}, {0.5f, 0});
    Entity* c = &countdown->GetEntity();
    // Left empty here; Show calls SetSecondsLeft straight after Build to fill it.
    _countdownText = b.Style(b.Rect(c, "Text", {0.5f, 1}, {0, 0}, {1000, 60}, {0.5f, 1}), "", 44.0f,
                             palette::kCream, TextAnchor::MiddleCenter, true);
    ui::RectTransform* track = b.Rect(c, "Bar", {0.5f, 0.5f}, {0, -8}, {1000, 30});
    b.Paint(track, palette::kTrack, UiSpriteSet::kPanelSmall);
    // The fill spans the inner area from its left edge to the time left.
    ui::RectTransform* area = b.Fill(&track->GetEntity(), "FillArea", 5);
    // The bar's length is set by its right anchor, a fraction of the parent, so the parent must be
    // the inner area and not the track: 0.4 gives 396 of 990 units. ShowEarned climbs from the
    // fill through the area to the track, so keep this nesting.
    ui::RectTransform* fill = b.Fill(&area->GetEntity(), "Fill");
    b.Paint(fill, palette::kGold, UiSpriteSet::kPanelSmall);
    _barFill = fill;
    _hintText = b.Style(b.Rect(c, "Hint", {0.5f, 0}, {0, 0}, {1000, 44}, {0.5f, 0}),
                        "Watch to the end to earn your reward", 30.0f,
                        palette::kCream.WithAlpha(0.6f), TextAnchor::MiddleCenter, false);

    // The close button works at every moment; before the countdown ends it
    // closes without a reward. A gold ring around it runs down with the time.
    ui::RectTransform* close = b.Rect(root, "Close", {1, 1}, {-56, -36}, kCloseRound, {1, 1});
    _closeRect = close;
    Image* ringTrack = b.Paint(close, palette::kCream.WithAlpha(0.18f), UiSpriteSet::kCircle);
    // This image shares the entity with the Button and catches the taps for it. The ring, face and
    // label above it let taps through.
    ringTrack->SetRaycastTarget(true);
    auto* button = close->GetEntity().AddComponent<ui::Button>();
    Image* ring =
        b.Paint(b.Fill(&close->GetEntity(), "Ring"), palette::kGold, UiSpriteSet::kCircle);
    ring->SetType(Image::Type::Filled);
    // The ring is a full disc cut like a pie from the top. The dark face, inset by 9, covers its
    // middle so that only the rim shows.
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    _closeRing = ring;
    _closeFace =
        b.Paint(b.Fill(&close->GetEntity(), "Face", 9), Color::Hex(0x2A1A10), UiSpriteSet::kCircle);
    _closeLabel = b.Label(&close->GetEntity(), "Label", "\u2715", 54.0f, palette::kCream,
                          TextAnchor::MiddleCenter, true);
    // The click goes to the network and not straight to Hide, so it takes the same path as the
    // back key. The handle is kept so that Hide can drop the subscription.
    _closeClicked = button->OnClick.Subscribe([network = _network] { network->CloseAd(); });
}

// A one-way change of the screen that Build made; the countdown look comes back only when Show
// builds a new one. The parts are reached through handles, so a part that is gone is skipped.
void UiAdOverlay::ShowEarned() {
    _shownEarned = true;
    if (ui::Text* text = _countdownText.Get()) {
        text->SetText("<color=#8FD46A>\u2714</color> Reward earned!");
    }
    if (ui::Text* hint = _hintText.Get()) {
        // The hint is 44 high on the bottom edge of the 150-unit countdown block. Raised by 36 it
        // covers 36 to 80, about where the bar lay (52 to 82).
        hint->SetText("Close the ad to carry on");
        // Up into the place of the bar, which has done its work.
        hint->GetRectTransform()->SetAnchoredPosition({0, 36});
    }
    // Switching off the track takes the area and the fill inside it along.
    if (ui::RectTransform* fill = _barFill.Get()) {
        if (ui::RectTransform* area = fill->ParentRect()) {
            if (ui::RectTransform* track = area->ParentRect()) {
                track->GetEntity().SetActive(false);
            }
        }
    }
    // The close button becomes a green "earned" pill.
    if (ui::RectTransform* close = _closeRect.Get()) {
        close->SetSizeDelta(kCloseEarned);
        // The circle was drawn simple and would be stretched at 480 by 112; the sliced panel keeps
        // its corners.
        if (auto* look = close->GetEntity().GetComponent<Image>()) {
            look->SetSprite(UiSpriteSet::kPanel);
            look->SetType(Image::Type::Sliced);
            look->SetColor(palette::kGreen);
        }
    }
    // Ring and face fill the button's rectangle, so they would widen with it and cover the green
    // pill.
    if (Image* ring = _closeRing.Get()) {
        ring->GetEntity().SetActive(false);
    }
    if (Image* face = _closeFace.Get()) {
        face->GetEntity().SetActive(false);
    }
    if (ui::Text* label = _closeLabel.Get()) {
        // The longer text gets a smaller font and may run past its box, so it stays on one line.
        label->SetText("\u2714 Reward earned   \u2715");
        label->SetFontSize(38.0f);
        label->SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
    }
}

// Looks the input service up on each call, so a world without one simply has no back key.
void UiAdOverlay::ReadBackKey() {
    if (const Input* input = _world->GetService<Input>();
        input != nullptr && input->BackPressed()) {
        _network->CloseAd();
    }
}

}  // namespace engine
