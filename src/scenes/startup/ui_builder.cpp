/*
 * Makes the basic interface pieces of the start-up screens. Rect is the base: Fill and Button
 * start from it, Label starts from Fill, and Button is a Rect with a Panel and a Label on it. The
 * pieces are created in the parent's world, and the returned pointers let the caller adjust them.
 */
#include "scenes/startup/ui_builder.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"

namespace game::startup_ui {

namespace {
constexpr engine::Color kCream = engine::Color::Hex(0xFFF4DC);
constexpr engine::Color kGreen = engine::Color::Hex(0x5BB33A);
}  // namespace

engine::Entity* Canvas(engine::World& world, const std::string& name, int sortingOrder) {
    engine::Entity* root = world.CreateEntity(name);
    root->AddComponent<engine::ui::RectTransform>();
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return root;
}

// Both anchors are the same point of the parent, so size is the real size and position is the
// offset of the piece's centre from that point.
engine::ui::RectTransform* Rect(engine::Entity* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::Entity* e = parent->GetWorld().CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Starts as a point in the middle and then spreads the anchors to the parent's corners. Callers
// may call Stretch again with insets to leave a margin, as the label users do.
engine::ui::RectTransform* Fill(engine::Entity* parent, const std::string& name) {
    engine::ui::RectTransform* rt = Rect(parent, name, {0.5f, 0.5f}, {}, {});
    rt->SetAnchors({0, 0}, {1, 1});
    rt->Stretch();
    return rt;
}

// Adds a new Image to the rect's entity, so it is meant to be called once for a rect.
void Panel(engine::ui::RectTransform* rect, engine::Color color) {
    auto* image = rect->GetEntity().AddComponent<engine::ui::Image>();
    image->SetSprite(engine::ui::UiSpriteSet::kPanel);
    image->SetType(engine::ui::Image::Type::Sliced);
    image->SetColor(color);
}

engine::ui::Text* Label(engine::Entity* parent, const std::string& name, const std::string& text,
                        float size, bool bold) {
    engine::ui::RectTransform* rt = Fill(parent, name);
    auto* label = rt->GetEntity().AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(kCream);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetFontStyle(bold ? engine::ui::Text::FontStyle::Bold
                             : engine::ui::Text::FontStyle::Normal);
    // A button's label lies over its panel and would otherwise take the tap meant for the button.
    label->SetRaycastTarget(false);
    return label;
}

// Binds no action: the caller subscribes to OnClick. Panel comes before Label so that the text
// lies over the button's face.
engine::ui::Button* Button(engine::Entity* parent, const std::string& name,
                           const std::string& label, engine::Vec2 position, engine::Vec2 size) {
    engine::ui::RectTransform* rt = Rect(parent, name, {0.5f, 0.5f}, position, size);
    Panel(rt, kGreen);
    auto* button = rt->GetEntity().AddComponent<engine::ui::Button>();
    Label(&rt->GetEntity(), "Label", label, 40.0f, true);
    return button;
}

}  // namespace game::startup_ui
