/*
 * Builds UI pieces out of entities and components, from single rectangles up to whole popups.
 * Placement comes first: Rect creates a child entity with a fixed-size RectTransform, and the
 * corner, centre and fill variants all go through it. The graphic helpers then add an Image, Text
 * or Button to such a rectangle, and the composites call both layers in back-to-front order. Plain
 * pictures and labels turn their raycast target off, so only the images made for buttons keep the
 * default. Toasts and popups come back inactive, and the caller has to activate them.
 */
#include "scenes/ui_kit.h"

#include "monetisation/popup_ad_watched_ui.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/toast_ui.h"
#include "scenes/button_action.h"

#include <algorithm>

namespace game::ui_kit {

namespace {

constexpr engine::Vec2 kTextShadow{0.0f, 3.0f};

// The outline of light display letters over pictures and panels.
constexpr engine::Color kOutline{0.17f, 0.10f, 0.05f, 1.0f};

// Scales the three colour channels and keeps alpha, so a translucent button gets an equally
// translucent edge. White at 0.6 becomes a 0.6 grey. Nothing is clamped, so f belongs between 0
// and 1.
engine::Color Darker(engine::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

bool IsLight(engine::Color c) {
    return c.r + c.g + c.b > 1.5f;
}

}  // namespace

engine::Entity* Canvas(engine::World& world, const std::string& name, int sortingOrder) {
    engine::Entity* root = world.CreateEntity(name);
    root->AddComponent<engine::ui::RectTransform>();
    root->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
    return root;
}

// Both anchors share one point, so the size delta is the actual size, and the central pivot makes
// the anchored position the rectangle's centre. The other placement helpers rely on this and
// differ only in the anchor and signs they pass.
engine::ui::RectTransform* Rect(engine::Entity* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size) {
    engine::Entity* e = parent->GetWorld().CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return rt;
}

// Takes the centre as distances right and down from the parent's corner. The y axis points up, so
// {100, 50} becomes an anchored position of {100, -50}.
engine::ui::RectTransform* TopLeft(engine::Entity* parent, const std::string& name,
                                   engine::Vec2 centre, engine::Vec2 size) {
    return Rect(parent, name, {0.0f, 1.0f}, {centre.x, -centre.y}, size);
}

// Distances run inwards from the right and top edges, so both signs flip: {100, 50} becomes {-100,
// -50}.
engine::ui::RectTransform* TopRight(engine::Entity* parent, const std::string& name,
                                    engine::Vec2 centre, engine::Vec2 size) {
    return Rect(parent, name, {1.0f, 1.0f}, {-centre.x, -centre.y}, size);
}

engine::ui::RectTransform* Centre(engine::Entity* parent, const std::string& name,
                                  engine::Vec2 centre, engine::Vec2 size) {
    return Rect(parent, name, {0.5f, 0.5f}, centre, size);
}

// Starts as a zero-sized Rect, then spreads the anchors to the parent's corners so it follows the
// parent's size. Callers that want margins call Stretch again with insets, as Board and
// LabelButton do.
engine::ui::RectTransform* Fill(engine::Entity* parent, const std::string& name) {
    engine::ui::RectTransform* rt = Rect(parent, name, {0.5f, 0.5f}, {}, {});
    rt->SetAnchors({0, 0}, {1, 1});
    rt->Stretch();
    return rt;
}

// A null sprite falls back to the standard panel, so callers can pass on the result of a failed
// lookup. The image ignores raycasts; a panel that must block input needs that switched back on
// through the returned pointer.
engine::ui::Image* Panel(engine::ui::RectTransform* rect, engine::Color color,
                         const engine::ui::UiSprite* sprite) {
    auto* image = rect->GetEntity().AddComponent<engine::ui::Image>();
    if (sprite != nullptr) {
        image->SetSprite(sprite);
    } else {
        image->SetSprite(engine::ui::UiSpriteSet::kPanel);
    }
    image->SetType(engine::ui::Image::Type::Sliced);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// The frame colour covers the whole rectangle, and a child inset by rim on each side covers all
// but the border. A 640 by 540 board with a rim of 10 has a 620 by 520 face. The face is returned,
// not the outer rectangle.
engine::ui::RectTransform* Board(engine::ui::RectTransform* rect, engine::Color frame,
                                 engine::Color face, float rim) {
    Panel(rect, frame);
    engine::ui::RectTransform* inner = Fill(&rect->GetEntity(), "Face");
    inner->Stretch({rim, rim}, {rim, rim});
    Panel(inner, face);
    return inner;
}

// The shadow is 20 larger on each side but sits 10 lower, so it shows 10 above the shape and 30
// below. Build it before the shape it belongs to, as Popup does, so that it lies behind.
void DropShadow(engine::Entity* parent, engine::Vec2 centre, engine::Vec2 size,
                engine::Vec2 anchor) {
    engine::ui::RectTransform* rt =
        Rect(parent, "Shadow", anchor, {centre.x, centre.y - 10.0f}, {size.x + 40, size.y + 40});
    auto* image = rt->GetEntity().AddComponent<engine::ui::Image>();
    image->SetSprite(engine::ui::UiSpriteSet::kShadow);
    image->SetType(engine::ui::Image::Type::Sliced);
    image->SetColor(palette::kShadow);
    image->SetRaycastTarget(false);
}

// The aspect ratio is kept, so size is the box the picture fits into, not necessarily the area it
// covers.
engine::ui::Image* Icon(engine::Entity* parent, const std::string& name, const std::string& sprite,
                        engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size) {
    engine::ui::RectTransform* rt = Rect(parent, name, anchor, centre, size);
    auto* image = rt->GetEntity().AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The text fills its parent, so position and extent come from the parent's rectangle. To place
// text freely, give it a Rect of its own first, as AdWatchedPopup does for the amount.
engine::ui::Text* Label(engine::Entity* parent, const std::string& name, const std::string& text,
                        float size, engine::Color color, bool bold,
                        engine::ui::TextAnchor alignment) {
    engine::ui::RectTransform* rt = Fill(parent, name);
    auto* label = rt->GetEntity().AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetFontStyle(bold ? engine::ui::Text::FontStyle::Bold
                             : engine::ui::Text::FontStyle::Normal);
    label->SetRaycastTarget(false);
    // Light letters get a shadow so they read over any backdrop.
    if (IsLight(color)) {
        label->SetShadow({0.0f, 0.0f, 0.0f, 0.55f}, kTextShadow);
    }
    // This must follow the size and colour setters, because DisplayType reads both from the label.
    // It also replaces the bold style set above.
    if (bold && size >= kDisplaySize) {
        DisplayType(label);
    }
    return label;
}

void DisplayType(engine::ui::Text* text) {
    DisplayType(text, kOutline);
}

// The outline width is worked out once from the current size and colour, so call this again after
// changing either. Size 64 gives 4.48, while size 20 would give 1.4 and is raised to the minimum
// of 2.
void DisplayType(engine::ui::Text* text, engine::Color outline) {
    text->SetFontStyle(engine::ui::Text::FontStyle::Display);
    if (IsLight(text->GetColor())) {
        // About a fourteenth of the letter height reads as a sticker edge.
        text->SetOutline(outline, std::max(2.0f, text->FontSize() * 0.07f));
    } else {
        // Dark letters get zero width, which also clears an outline from an earlier call.
        text->SetOutline(outline, 0.0f);
    }
}

// The label starts with no text; the table and entry go to a LocalizedText component on the same
// entity.
engine::ui::Text* LocalizedLabel(engine::Entity* parent, const std::string& name,
                                 const std::string& table, const std::string& entry, float size,
                                 engine::Color color, bool bold) {
    engine::ui::Text* label = Label(parent, name, "", size, color, bold);
    label->GetEntity().AddComponent<LocalizedText>()->String =
        engine::LocalizedString(table, entry);
    return label;
}

// Unlike Panel, this leaves the image's raycast target alone, since the button needs to receive
// the pointer. An empty onClick binds no action.
engine::ui::Button* Button(engine::ui::RectTransform* rect, engine::Color color,
                           std::function<void()> onClick) {
    engine::Entity& e = rect->GetEntity();
    auto* image = e.AddComponent<engine::ui::Image>();
    image->SetSprite(engine::ui::UiSpriteSet::kPanel);
    image->SetType(engine::ui::Image::Type::Sliced);
    image->SetColor(color);
    image->SetRaised(Darker(color, 0.6f), 8.0f);
    auto* button = e.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(image);
    if (onClick) {
        ButtonAction::Bind(e, std::move(onClick));
    }
    return button;
}

// The caption starts at 42% of the button's height, so 42 for a height of 100, unless
// kReadableTextSize is larger.
engine::ui::Button* LabelButton(engine::Entity* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size,
                                engine::Color color, const std::string& table,
                                const std::string& entry, std::function<void()> onClick) {
    engine::ui::RectTransform* rt = Rect(parent, name, anchor, centre, size);
    engine::ui::Button* button = Button(rt, color, std::move(onClick));
    engine::ui::Text* label = LocalizedLabel(&rt->GetEntity(), "Label", table, entry,
                                             std::max(kReadableTextSize, size.y * 0.42f));
    // Longer languages shrink the caption rather than spill out.
    label->GetRectTransform()->Stretch({16.0f, 6.0f}, {16.0f, 6.0f});
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(28.0f);
    // Applied whatever the caption size, and it overrides the brown outline Label may have set
    // with a dark shade of the button's own colour.
    DisplayType(label, Darker(color, 0.45f));
    return button;
}

// The icon takes 62% of the square: a button of 100 holds a 62 icon with 19 free on each side.
engine::ui::Button* IconButton(engine::Entity* parent, const std::string& name, engine::Vec2 anchor,
                               engine::Vec2 centre, float size, engine::Color color,
                               const std::string& icon, std::function<void()> onClick) {
    engine::ui::RectTransform* rt = Rect(parent, name, anchor, centre, {size, size});
    engine::ui::Button* button = Button(rt, color, std::move(onClick));
    Icon(&rt->GetEntity(), "Icon", icon, {0.5f, 0.5f}, {}, {size * 0.62f, size * 0.62f});
    return button;
}

engine::ui::Image* Glow(engine::Entity* parent, engine::Vec2 centre, float size) {
    engine::ui::RectTransform* rect = Centre(parent, "Glow", centre, {size, size});
    auto* image = rect->GetEntity().AddComponent<engine::ui::Image>();
    image->SetSprite(engine::ui::UiSpriteSet::kCircle);
    image->SetColor(palette::kGold.WithAlpha(0.35f));
    image->SetRaycastTarget(false);
    return image;
}

engine::Entity* Toast(engine::Entity* parent, const std::string& name, engine::Vec2 anchor,
                      engine::Vec2 centre) {
    engine::ui::RectTransform* rect = Rect(parent, name, anchor, centre, {820.0f, 92.0f});
    // Sorted on its own, so it shows above every popup wherever it is built.
    auto* layer = rect->GetEntity().AddComponent<engine::ui::Canvas>();
    layer->SetOverrideSorting(true);
    layer->SetSortingOrder(kToastOrder);
    const auto* sprites = parent->GetWorld().GetService<engine::ui::UiSpriteSet>();
    // A missing sprite service or a failed lookup both end in Panel's default sprite.
    Panel(rect, ToastUI::kBackgroundColor,
          sprites != nullptr ? sprites->Find(engine::ui::UiSpriteSet::kPanelSmall) : nullptr);
    Label(&rect->GetEntity(), "Message", "", 36.0f, ToastUI::kTextColor);
    auto* toast = rect->GetEntity().AddComponent<ToastUI>();
    toast->_newSize = 1.08f;
    toast->_pulseDuration = 0.25f;
    // The toast travels 50 units upwards from where it was placed.
    toast->_startPosition = centre;
    toast->_endPosition = {centre.x, centre.y + 50.0f};
    toast->_moveDuration = 1.2f;
    rect->GetEntity().SetActive(false);
    return &rect->GetEntity();
}

// The shadow, frame and ribbon are siblings under a root that fills the parent, so centre is
// measured from the root's middle. The ribbon is 140 narrower than the panel and at most 620 wide:
// a 640 panel gets 500, and the cap applies from 760 up.
PopupFrame Popup(engine::Entity* parent, const std::string& name, engine::Vec2 centre,
                 engine::Vec2 size, engine::Color ribbon, const std::string& table,
                 const std::string& titleEntry) {
    PopupFrame frame;
    engine::ui::RectTransform* root = Fill(parent, name);
    frame.root = &root->GetEntity();
    DropShadow(frame.root, centre, size);
    engine::ui::RectTransform* edge = Centre(frame.root, "Frame", centre, size);
    // The face Board returns is dropped; frame.panel is the outer rectangle, so its area includes
    // the 10-unit rim.
    Board(edge, palette::kParchmentEdge, palette::kParchment, 10.0f);
    frame.panel = edge;

    // The ribbon rides the panel's top edge.
    const engine::Vec2 ribbonSize{std::min(size.x - 140.0f, 620.0f), 110.0f};
    // Centred on the top edge, half the ribbon stands above the panel. For a centre of -20 and a
    // height of 540 that edge is at 250.
    const engine::Vec2 ribbonCentre{centre.x, centre.y + size.y * 0.5f};
    DropShadow(frame.root, ribbonCentre, ribbonSize);
    engine::ui::RectTransform* ribbonRect = Centre(frame.root, "Ribbon", ribbonCentre, ribbonSize);
    Panel(ribbonRect, Darker(ribbon, 0.65f));
    engine::ui::RectTransform* ribbonFace = Fill(&ribbonRect->GetEntity(), "Face");
    // The 8-unit inset on one edge lets the darker plate show as a lip.
    ribbonFace->Stretch({0.0f, 8.0f}, {0.0f, 0.0f});
    Panel(ribbonFace, ribbon);
    frame.title = LocalizedLabel(&ribbonRect->GetEntity(), "Title", table, titleEntry, 64.0f);
    // One line, shrunk to fit a long title or language.
    frame.title->GetRectTransform()->Stretch({24.0f, 8.0f}, {24.0f, 0.0f});
    frame.title->SetHorizontalOverflow(engine::ui::Text::HorizontalWrapMode::Overflow);
    frame.title->SetResizeTextForBestFit(true);
    frame.title->SetResizeTextMinSize(30.0f);
    // Whatever a caller adds afterwards, as AdWatchedPopup does, is created under an inactive
    // root.
    frame.root->SetActive(false);
    return frame;
}

// Content hangs from the root, not the panel, so its offsets ignore the panel's own shift of -20.
// The panel spans -290 to 250, and the claim button spans -250 to -150, leaving 40 below it and 10
// up to the amount. Keep to these bounds when moving things.
PopupAdWatchedUI* AdWatchedPopup(engine::Entity* parent, std::function<void()> onClaim) {
    PopupFrame frame = Popup(parent, "AdWatched", {0.0f, -20.0f}, {640.0f, 540.0f}, palette::kGreen,
                             "GeneralPopups", "adWatchedTitle");
    // Built before the icon and at the same centre, so it shines from behind it.
    Glow(frame.root, {0.0f, 60.0f}, 300.0f);
    auto* popup = frame.root->AddComponent<PopupAdWatchedUI>();
    popup->_imageRewardIcon =
        Icon(frame.root, "Icon", "", {0.5f, 0.5f}, {0.0f, 60.0f}, {190.0f, 190.0f});
    engine::ui::RectTransform* amount =
        Centre(frame.root, "Amount", {0.0f, -105.0f}, {400.0f, 70.0f});
    popup->_textRewardAmount = Label(&amount->GetEntity(), "Text", "", 60.0f, palette::kWood);
    // Without the sprite service both currency sprites keep their defaults.
    if (const auto* sprites = parent->GetWorld().GetService<engine::ui::UiSpriteSet>()) {
        popup->_regularCurrency = sprites->Find("regularCurrency");
        popup->_specialCurrency = sprites->Find("specialCurrency");
    }
    LabelButton(frame.root, "Claim", {0.5f, 0.5f}, {0.0f, -200.0f}, {380.0f, 100.0f},
                palette::kGreen, "GeneralPopups", "claim", std::move(onClaim));
    return popup;
}

}  // namespace game::ui_kit
