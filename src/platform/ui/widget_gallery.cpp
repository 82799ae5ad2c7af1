/*
 * Builds a demonstration screen of the UI's widgets by creating entities and components once; it
 * has no per-frame work of its own. BuildWidgetGallery makes the background and banner, then three
 * cards, and hands each card's body to a function that fills it from top to bottom. Those
 * functions go through Builder, whose helpers create a rect and put the usual components on it.
 * Creation order matters throughout: later siblings draw over earlier ones, so backings come first
 * and labels last. Positions and sizes are literals in canvas units, several of which have to
 * agree with each other.
 */
#include "platform/ui/widget_gallery.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/blur_backdrop.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_sprite_set.h"

#include <string>

namespace engine::ui {

namespace {

// The game's warm palette.
namespace palette {
constexpr Color kBackground = Color::Hex(0x2A1A10);
constexpr Color kBackgroundGlow = Color::Hex(0x4A2C18);
constexpr Color kBanner = Color::Hex(0xB8501E);
constexpr Color kCard = Color::Hex(0xF4E4C1);
constexpr Color kCardEdge = Color::Hex(0xD9B98A);
constexpr Color kInk = Color::Hex(0x4A2A12);
constexpr Color kInkSoft = Color::Hex(0x8A6240);
constexpr Color kCream = Color::Hex(0xFFF4DC);
constexpr Color kGreen = Color::Hex(0x5BB33A);
constexpr Color kOrange = Color::Hex(0xF0901E);
constexpr Color kBlue = Color::Hex(0x3F94D1);
constexpr Color kRed = Color::Hex(0xD8452F);
constexpr Color kGold = Color::Hex(0xFFC93C);
constexpr Color kTrack = Color::Hex(0x6E4A2E);
// The alpha is part of the look: it tints the soft shadow sprite so that the background shows
// through.
constexpr Color kShadow = Color{0.08f, 0.04f, 0.01f, 0.45f};
}  // namespace palette

// Holds nothing but the world, which owns what is created, so a Builder can be dropped once the
// screen is built. The helpers return the rect or component they made for the caller to adjust.
class Builder {
public:
    explicit Builder(World& world) : _world(world) {}

    // When the two anchors are equal on an axis, size is the size itself; when they differ, it is
    // added to the span between them, so a negative value makes the rect smaller than its parent.
    RectTransform* Rect(Entity* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        Entity* e = _world.CreateEntity(name, parent);
        auto* rt = e->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    RectTransform* Fill(Entity* parent, const char* name, float inset = 0.0f) {
        RectTransform* rt = Rect(parent, name, {0, 0}, {1, 1}, {}, {});
        // Replaces the empty size and position given above with an equal margin on all four sides.
        rt->Stretch({inset, inset}, {inset, inset});
        return rt;
    }
    // Sets the sliced type for every sprite; callers wanting a filled or simple image change the
    // type on the result.
    Image* Panel(RectTransform* rt, Color color, const char* sprite = UiSpriteSet::kPanel) {
        auto* img = rt->GetEntity().AddComponent<Image>();
        img->SetSprite(sprite);
        img->SetType(Image::Type::Sliced);
        img->SetColor(color);
        return img;
    }
    // A panel with a soft shadow under it (made first, so drawn first).
    RectTransform* ShadowedRect(Entity* parent, const char* name, Vec2 anchor, Vec2 position,
                                Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        // The shadow is a sibling of the panel, not its child, so moving or hiding the returned
        // rect later leaves the shadow where it is. The returned rect has no image yet; the caller
        // adds one.
        RectTransform* s = Rect(parent, "Shadow", anchor, anchor, position + Vec2{0, -12},
                                size + Vec2{40, 40}, pivot);
        // Spreads the 40 extra units evenly whatever the pivot. A centred pivot adds nothing; the
        // banner's pivot (0.5, 1) adds 20 upwards, so its shadow starts at -24 - 12 + 20 = -16 and
        // its centre lies 12 below the banner's.
        s->SetAnchoredPosition(position + Vec2{0, -12} +
                               Vec2::Scale(Vec2{20, 20}, pivot * 2.0f - Vec2{1, 1}));
        // Reaches past the panel, so it must not catch taps beside it.
        Panel(s, palette::kShadow, UiSpriteSet::kShadow)->SetRaycastTarget(false);
        return Rect(parent, name, anchor, anchor, position, size, pivot);
    }
    // The text fills its parent and ignores raycasts, so a tap on a caption reaches the button or
    // field behind it.
    Text* Label(Entity* parent, const char* name, const std::string& text, float size, Color color,
                TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
        RectTransform* rt = Fill(parent, name);
        auto* t = rt->GetEntity().AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetAlignment(align);
        t->SetFontStyle(bold ? Text::FontStyle::Bold : Text::FontStyle::Normal);
        t->SetRaycastTarget(false);
        return t;
    }
    Button* MakeButton(Entity* parent, const char* name, const std::string& label, Color color,
                       float height = 96.0f) {
        RectTransform* rt = Rect(parent, name, {0, 1}, {1, 1}, {}, {0, height});
        // The height is given twice: on the rect, and as the preferred height that the column's
        // layout group reads.
        rt->GetEntity().AddComponent<LayoutElement>()->SetPreferredHeight(height);
        Panel(rt, color);
        auto* b = rt->GetEntity().AddComponent<Button>();
        // A darker lip along the bottom gives the button its depth.
        RectTransform* lip =
            Rect(&rt->GetEntity(), "Lip", {0, 0}, {1, 0}, {0, 0}, {0, 14}, {0.5f, 0});
        Panel(lip, Color{0, 0, 0, 0.18f}, UiSpriteSet::kPanelSmall)->SetRaycastTarget(false);
        // Made after the lip, so the caption draws over the dark strip.
        Label(&rt->GetEntity(), "Label", label, 38.0f, palette::kCream, TextAnchor::MiddleCenter,
              true);
        return b;
    }
    // Aligned to the bottom of its 56 units, so the title sits close to the widgets it introduces.
    Text* Heading(Entity* parent, const char* text) {
        RectTransform* rt = Rect(parent, "Heading", {0, 1}, {1, 1}, {}, {0, 56});
        rt->GetEntity().AddComponent<LayoutElement>()->SetPreferredHeight(56);
        auto* t = rt->GetEntity().AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(34.0f);
        t->SetColor(palette::kInkSoft);
        t->SetFontStyle(Text::FontStyle::Bold);
        t->SetAlignment(TextAnchor::LowerLeft);
        t->SetRaycastTarget(false);
        return t;
    }
    // An empty strip of fixed height across the column; it has no graphic, so it neither draws nor
    // takes taps until the caller adds something.
    RectTransform* Row(Entity* parent, const char* name, float height) {
        RectTransform* rt = Rect(parent, name, {0, 1}, {1, 1}, {}, {0, height});
        rt->GetEntity().AddComponent<LayoutElement>()->SetPreferredHeight(height);
        return rt;
    }
    // A card column with a vertical layout inside its padding.
    Entity* Card(Entity* parent, const char* name, float x, const char* title) {
        // On a 1080-high canvas the card's top lies at -60 + 430 = 370, below the banner's lower
        // edge at 540 - 24 - 104 = 412.
        RectTransform* card = ShadowedRect(parent, name, {0.5f, 0.5f}, {x, -60}, {580, 860});
        Panel(card, palette::kCard);
        RectTransform* edge = Fill(&card->GetEntity(), "Edge");
        Panel(edge, palette::kCardEdge, UiSpriteSet::kPanelOutline)->SetRaycastTarget(false);
        // Made after the outline, so the title bar covers the outline's upper part.
        RectTransform* titleBar =
            Rect(&card->GetEntity(), "Title", {0, 1}, {1, 1}, {0, 0}, {0, 92}, {0.5f, 1});
        Panel(titleBar, palette::kBanner);
        Label(&titleBar->GetEntity(), "Text", title, 40.0f, palette::kCream,
              TextAnchor::MiddleCenter, true);
        // The body is 580 - 64 = 516 wide and 860 - 124 = 736 high. Shifted down by 46 it spans
        // -414 to 322, leaving 16 units under the title bar, which ends at 338, and 16 above the
        // card's lower edge.
        RectTransform* body =
            Rect(&card->GetEntity(), "Body", {0, 0}, {1, 1}, {0, -46}, {-64, -124});
        auto* group = body->GetEntity().AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(18);
        // Rows keep their preferred heights; spare space stays at the bottom instead of being
        // shared among them.
        group->SetChildForceExpandHeight(false);
        // The body is returned, not the card, so whatever callers add is stacked by the layout
        // group.
        return &body->GetEntity();
    }

    World& _world;
};

// Fills the first card: four buttons in different states, three toggles of which one is chosen,
// and a lone switch.
void Buttons(Builder& b, Entity* column) {
    b.Heading(column, "Buttons");
    b.MakeButton(column, "Play", "Play", palette::kGreen);
    Button* pressed = b.MakeButton(column, "Shop", "Shop (pressed)", palette::kOrange);
    // Shows the pressed look without a finger on it.
    ColorBlock held = pressed->Colors();
    // Changes a copy of the colour block, so it takes effect only through SetColors. The button
    // itself is not pressed and still works.
    held.normalColor = held.pressedColor;
    pressed->SetColors(held);
    Button* disabled = b.MakeButton(column, "Locked", "Locked", palette::kBlue);
    disabled->SetInteractable(false);
    Button* ad =
        b.MakeButton(column, "WatchAd", "<sprite name=\"watchAd\"> Double reward", palette::kRed);
    (void)ad;

    b.Heading(column, "Toggles");
    RectTransform* row = b.Row(column, "Toggles", 84);
    auto* h = row->GetEntity().AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(24);
    ToggleGroup* group = row->GetEntity().AddComponent<ToggleGroup>();
    const char* names[3] = {"Easy", "Normal", "Hard"};
    for (int i = 0; i < 3; ++i) {
        // The cells start with zero width and rely on the row's layout group to share the width
        // out.
        RectTransform* cell = b.Rect(&row->GetEntity(), names[i], {0, 0}, {0, 1}, {}, {0, 0});
        b.Panel(cell, palette::kTrack);
        auto* toggle = cell->GetEntity().AddComponent<Toggle>();
        // The 6-unit inset leaves a dark rim of the cell visible around the gold when the toggle
        // is on.
        RectTransform* on = b.Fill(&cell->GetEntity(), "On", 6);
        Image* onLook = b.Panel(on, palette::kGold);
        onLook->SetRaycastTarget(false);
        toggle->SetGraphic(onLook);
        b.Label(&cell->GetEntity(), "Label", names[i], 32.0f, palette::kCream,
                TextAnchor::MiddleCenter, true);
        // Joins the group before the state is set, so the group is already in place when "Normal"
        // (i == 1) is switched on.
        toggle->SetGroup(group);
        toggle->SetIsOn(i == 1);
    }

    b.Heading(column, "Switch");
    RectTransform* sw = b.Row(column, "Music", 70);
    b.Label(&sw->GetEntity(), "Label", "Music", 34.0f, palette::kInk, TextAnchor::MiddleLeft);
    RectTransform* track =
        b.Rect(&sw->GetEntity(), "Switch", {1, 0.5f}, {1, 0.5f}, {0, 0}, {130, 64}, {1, 0.5f});
    // The track's panel is the only part of this row that takes raycasts; label, fill and knob all
    // leave taps to it.
    b.Panel(track, palette::kTrack);
    auto* toggle = track->GetEntity().AddComponent<Toggle>();
    RectTransform* onFill = b.Fill(&track->GetEntity(), "OnFill");
    Image* onImage = b.Panel(onFill, palette::kGreen);
    onImage->SetRaycastTarget(false);
    toggle->SetGraphic(onImage);
    // Placed for the on state set below: the centre is 34 units from the track's right end, so a
    // 54-wide knob leaves 7 there, and 5 above and below in the 64-high track.
    RectTransform* knob =
        b.Rect(&track->GetEntity(), "Knob", {1, 0.5f}, {1, 0.5f}, {-34, 0}, {54, 54});
    auto* knobImage = knob->GetEntity().AddComponent<Image>();
    knobImage->SetSprite(UiSpriteSet::kCircle);
    knobImage->SetColor(palette::kCream);
    knobImage->SetRaycastTarget(false);
    toggle->SetIsOn(true);
}

void BarsAndText(Builder& b, Entity* column) {
    b.Heading(column, "Slider");
    RectTransform* sliderRow = b.Row(column, "Volume", 64);
    // Stretched across the row less 40 units, so the track ends 20 units before the row on both
    // sides.
    RectTransform* track =
        b.Rect(&sliderRow->GetEntity(), "Track", {0, 0.5f}, {1, 0.5f}, {0, 0}, {-40, 22});
    b.Panel(track, palette::kTrack, UiSpriteSet::kPanelSmall);
    auto* slider = track->GetEntity().AddComponent<Slider>();
    RectTransform* fillArea = b.Fill(&track->GetEntity(), "FillArea");
    RectTransform* fill = b.Fill(&fillArea->GetEntity(), "Fill");
    b.Panel(fill, palette::kOrange, UiSpriteSet::kPanelSmall)->SetRaycastTarget(false);
    RectTransform* handleArea = b.Fill(&track->GetEntity(), "HandleArea");
    // The height is added to the track's: 22 + 34 = 56, which matches the width and makes the
    // handle a circle.
    RectTransform* handle =
        b.Rect(&handleArea->GetEntity(), "Handle", {0, 0}, {0, 1}, {}, {56, 34});
    auto* handleImage = handle->GetEntity().AddComponent<Image>();
    handleImage->SetSprite(UiSpriteSet::kCircle);
    handleImage->SetColor(palette::kCream);
    handleImage->SetPreserveAspect(true);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // The maximum comes before the value, so 6 is set on a scale that already ends at 10.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(6);

    b.Heading(column, "Bars");
    RectTransform* health = b.Row(column, "Health", 44);
    b.Panel(health, palette::kTrack, UiSpriteSet::kPanelSmall);
    RectTransform* healthFill = b.Fill(&health->GetEntity(), "Fill", 5);
    Image* bar = b.Panel(healthFill, palette::kGreen, UiSpriteSet::kWhite);
    // Overrides the sliced type set by Panel; the fill amount then cuts the flat white sprite at
    // 70 percent. The caption below is a separate literal and has to be changed along with it.
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.7f);
    b.Label(&health->GetEntity(), "Value", "<b>70 / 100</b>", 28.0f, palette::kCream);

    RectTransform* clocks = b.Row(column, "Cooldowns", 120);
    auto* h = clocks->GetEntity().AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(20);
    // With these three off, the clocks keep their own size instead of being stretched to fill the
    // row.
    h->SetChildForceExpandWidth(false);
    h->SetChildControlWidth(false);
    h->SetChildControlHeight(false);
    const float amounts[3] = {0.25f, 0.65f, 1.0f};
    for (float amount : amounts) {
        RectTransform* c = b.Rect(&clocks->GetEntity(), "Clock", {0, 0}, {0, 1}, {}, {120, 120});
        auto* backing = c->GetEntity().AddComponent<Image>();
        backing->SetSprite(UiSpriteSet::kCircle);
        backing->SetColor(palette::kTrack);
        // Three circles stacked make a ring: the backing shows as an 8-unit rim, the sweep as an
        // 18-unit band (26 - 8), and the hole covers the middle, where the label goes.
        RectTransform* sweep = b.Fill(&c->GetEntity(), "Sweep", 8);
        auto* s = sweep->GetEntity().AddComponent<Image>();
        s->SetSprite(UiSpriteSet::kCircle);
        // A finished clock turns green; the other two stay gold.
        s->SetColor(amount >= 1.0f ? palette::kGreen : palette::kGold);
        s->SetType(Image::Type::Filled);
        s->SetFillMethod(Image::FillMethod::Radial360);
        s->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
        s->SetFillAmount(amount);
        s->SetRaycastTarget(false);
        RectTransform* hole = b.Fill(&c->GetEntity(), "Hole", 26);
        auto* holeImage = hole->GetEntity().AddComponent<Image>();
        holeImage->SetSprite(UiSpriteSet::kCircle);
        holeImage->SetColor(palette::kCream);
        // The cast drops any fraction, so 0.25 reads "25%".
        b.Label(&c->GetEntity(), "Pct", std::to_string(static_cast<int>(amount * 100)) + "%", 24.0f,
                palette::kInk, TextAnchor::MiddleCenter, true);
    }

    b.Heading(column, "Rich text");
    RectTransform* rich = b.Row(column, "Rich", 220);
    // Mixes bold, colour and sprite tags with both kinds of line break, then a sentence long
    // enough to wrap. No sprites are added here, so the named icons have to be in the sprite set
    // already.
    Text* t = b.Label(&rich->GetEntity(), "Text",
                      "Reward: <b>250</b> <sprite name=\"regularCurrency\"> and "
                      "<color=#8E3FD0><b>5</b></color> <sprite name=\"specialCurrency\">\n"
                      "<sprite name=\"starFilled\"><sprite name=\"starFilled\"><sprite "
                      "name=\"starUnfilled\">  <color=#B8501E>Hard</color> "
                      "<sprite name=\"skullDifficultyFilled\"><sprite "
                      "name=\"skullDifficultyUnfilled\"><br>Long words wrap at the card's edge "
                      "so every line stays readable.",
                      32.0f, palette::kInk, TextAnchor::UpperLeft);
    t->SetLineSpacing(1.1f);
}

void ListsAndInput(Builder& b, Entity* column) {
    b.Heading(column, "Input (digits only)");
    RectTransform* box = b.Row(column, "Code", 80);
    // The box's own panel takes the tap for the field; the frame and both texts ignore raycasts.
    b.Panel(box, palette::kCream);
    RectTransform* frame = b.Fill(&box->GetEntity(), "Frame");
    b.Panel(frame, palette::kCardEdge, UiSpriteSet::kPanelOutline)->SetRaycastTarget(false);
    auto* field = box->GetEntity().AddComponent<InputField>();
    field->SetContentType(InputField::ContentType::DigitsOnly);
    field->SetCharacterLimit(6);
    RectTransform* textArea = b.Fill(&box->GetEntity(), "TextArea", 22);
    // Placeholder and typed text share one area and alignment, so the first digit appears where
    // the hint began.
    Text* placeholder = b.Label(&textArea->GetEntity(), "Placeholder", "Enter a code", 34.0f,
                                palette::kInkSoft.WithAlpha(0.6f), TextAnchor::MiddleLeft);
    Text* text = b.Label(&textArea->GetEntity(), "Text", "", 34.0f, palette::kInk,
                         TextAnchor::MiddleLeft, true);
    // The field has to be told which text shows the input and which one the hint; child order and
    // names do not decide it.
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);

    b.Heading(column, "Levels (scroll)");
    RectTransform* view = b.Row(column, "Levels", 300);
    b.Panel(view, palette::kTrack);
    auto* scroll = view->GetEntity().AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    RectTransform* viewport = b.Fill(&view->GetEntity(), "Viewport", 10);
    // Cuts the rows at the viewport's rect without a graphic of its own; the panel behind stays
    // whole because it sits on the parent.
    viewport->GetEntity().AddComponent<RectMask2D>();
    // Anchored and pivoted at the top edge, so the list grows downwards from there. Its height of
    // 0 is a placeholder for the fitter to replace.
    RectTransform* content =
        b.Rect(&viewport->GetEntity(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* list = content->GetEntity().AddComponent<VerticalLayoutGroup>();
    list->SetSpacing(10);
    list->SetChildForceExpandHeight(false);
    list->SetPadding({6, 6, 6, 6});
    // Takes the height from the layout: 12 rows of 76, 11 gaps of 10 and 12 of padding make 1034
    // units, against a viewport of 300 - 20 = 280, so there is plenty to scroll.
    content->GetEntity().AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    for (int i = 1; i <= 12; ++i) {
        RectTransform* row = b.Row(&content->GetEntity(), "Level", 76);
        b.Panel(row, i <= 3 ? palette::kCard : palette::kCardEdge, UiSpriteSet::kPanelSmall);
        row->GetEntity().AddComponent<Button>();
        // Levels 1, 2 and 3 get 3, 2 and 1 stars, and later ones none; the loop below fills up to
        // three with empty stars.
        const int stars = i <= 3 ? 3 - (i - 1) % 3 : 0;
        std::string s = "<b>Level " + std::to_string(i) + "</b>   ";
        for (int k = 0; k < 3; ++k) {
            s += k < stars ? "<sprite name=\"starFilled\">" : "<sprite name=\"starUnfilled\">";
        }
        // Replaces the label's full stretch with margins of 22 on the left and 10 on the right, so
        // the text clears the rounded corner.
        b.Label(&row->GetEntity(), "Label", s, 32.0f, palette::kInk, TextAnchor::MiddleLeft)
            ->GetRectTransform()
            ->Stretch({22, 0}, {10, 0});
    }

    b.Heading(column, "Popup");
    RectTransform* stage = b.Row(column, "PopupStage", 230);
    // Busy art behind the popup, so the blur shows.
    for (int i = 0; i < 6; ++i) {
        // Centres run from 70 to 445 in steps of 75, alternating 40 above and below the middle, so
        // all six circles stay within the 516-wide row.
        RectTransform* blob = b.Rect(
            &stage->GetEntity(), "Art", {0, 0.5f}, {0, 0.5f},
            {70.0f + 75.0f * static_cast<float>(i), (i % 2 == 0) ? 40.0f : -40.0f}, {100, 100});
        auto* img = blob->GetEntity().AddComponent<Image>();
        img->SetSprite(UiSpriteSet::kCircle);
        const Color colours[3] = {palette::kRed, palette::kBlue, palette::kGold};
        img->SetColor(colours[i % 3]);
    }
    // Made after the circles and before the popup, so the art lies behind the blur and the popup
    // stays sharp in front.
    RectTransform* dim = b.Fill(&stage->GetEntity(), "Backdrop");
    dim->GetEntity().AddComponent<BlurBackdrop>();
    RectTransform* popup =
        b.Rect(&stage->GetEntity(), "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 170});
    // Lets the popup's panel, message and button be faded as one.
    popup->GetEntity().AddComponent<CanvasGroup>();
    b.Panel(popup, palette::kCard);
    RectTransform* msg =
        b.Rect(&popup->GetEntity(), "Message", {0, 1}, {1, 1}, {0, -14}, {-20, 70}, {0.5f, 1});
    b.Label(&msg->GetEntity(), "Text", "<b>Victory!</b>", 40.0f, palette::kInk);
    RectTransform* okArea =
        b.Rect(&popup->GetEntity(), "Ok", {0.5f, 0}, {0.5f, 0}, {0, 18}, {200, 72}, {0.5f, 0});
    b.Panel(okArea, palette::kGreen);
    okArea->GetEntity().AddComponent<Button>();
    b.Label(&okArea->GetEntity(), "Label", "OK", 34.0f, palette::kCream, TextAnchor::MiddleCenter,
            true);
}

}  // namespace

// Returns the "WidgetGallery" entity, not the canvas. When no parent is given, removing the result
// leaves the new "GalleryCanvas" behind; a given parent has to be under a canvas for anything to
// be drawn.
Entity* BuildWidgetGallery(World& world, Entity* parent) {
    Builder b(world);
    if (parent == nullptr) {
        parent = world.CreateEntity("GalleryCanvas");
        // Added before the Canvas because UiSystem::PlaceCanvas skips a canvas that has no
        // RectTransform.
        parent->AddComponent<RectTransform>();
        parent->AddComponent<Canvas>();
    }
    RectTransform* root = b.Fill(parent, "WidgetGallery");
    Entity* r = &root->GetEntity();
    // The flat white sprite needs no nine-slicing, so the type goes back to simple.
    b.Panel(b.Fill(r, "Background"), palette::kBackground, UiSpriteSet::kWhite)
        ->SetType(Image::Type::Simple);
    // The shadow sprite tinted in a lighter brown gives a soft glow; at 2200 × 1100 it reaches
    // past a 1920 × 1080 canvas, so its faded edges lie outside.
    RectTransform* glow = b.Rect(r, "Glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {2200, 1100});
    b.Panel(glow, palette::kBackgroundGlow, UiSpriteSet::kShadow)->SetRaycastTarget(false);

    RectTransform* banner = b.ShadowedRect(r, "Banner", {0.5f, 1}, {0, -24}, {820, 104}, {0.5f, 1});
    b.Panel(banner, palette::kBanner);
    b.Label(&banner->GetEntity(), "Title", "Widget Gallery", 58.0f, palette::kCream,
            TextAnchor::MiddleCenter, true);

    // Column centres are 620 apart and cards 580 wide, which leaves gaps of 40; the outer edges at
    // 620 + 290 = 910 stay 50 inside a 1920-wide canvas.
    Buttons(b, b.Card(r, "Buttons", -620, "Buttons & toggles"));
    BarsAndText(b, b.Card(r, "Bars", 0, "Bars & text"));
    ListsAndInput(b, b.Card(r, "Lists", 620, "Lists & input"));
    return r;
}

}  // namespace engine::ui
