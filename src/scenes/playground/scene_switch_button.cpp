/*
 * Adds buttons that load another scene when clicked. AddSceneSwitchButton builds the button on a
 * canvas that calls with the same name share, and the component on it subscribes to the click
 * while it is enabled.
 */
#include "scenes/playground/scene_switch_button.h"

#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"

namespace playground {

// Needs a Button on the same entity before it is enabled; otherwise nothing is subscribed. The
// target is read on click, so it can be assigned after AddComponent.
void SceneSwitchButton::OnEnable() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        _click = button->OnClick.Subscribe([this] { GetWorld().Scenes().LoadScene(targetScene); });
    }
}

// Drops the callback, which captures this, so no click reaches a disabled component.
void SceneSwitchButton::OnDisable() {
    _click.Reset();
}

engine::Entity* AddSceneSwitchButton(engine::World& world, const std::string& canvasName,
                                     const std::string& buttonName, const std::string& label,
                                     engine::Vec2 anchor, engine::Vec2 position, int targetScene) {
    using namespace engine::ui;
    // Inactive canvases count as well, so a hidden one is reused instead of duplicated.
    engine::Entity* canvas = world.FindEntity(canvasName, true);
    if (canvas == nullptr) {
        canvas = world.CreateEntity(canvasName);
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>()->SetSortingOrder(50);
    }
    engine::Entity* e = world.CreateEntity(buttonName, canvas);
    auto* rt = e->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta({260, 88});
    rt->SetAnchoredPosition(position);
    auto* image = e->AddComponent<Image>();
    image->SetSprite(UiSpriteSet::kPanel);
    image->SetType(Image::Type::Sliced);
    image->SetColor(engine::Color::Hex(0xB8501E));
    // Added before SceneSwitchButton, whose OnEnable looks for it.
    e->AddComponent<Button>();
    e->AddComponent<SceneSwitchButton>()->targetScene = targetScene;

    engine::Entity* labelEntity = world.CreateEntity("Label", e);
    auto* lrt = labelEntity->AddComponent<RectTransform>();
    lrt->SetAnchors({0, 0}, {1, 1});
    lrt->Stretch({0, 0}, {0, 0});
    auto* text = labelEntity->AddComponent<Text>();
    text->SetText(label);
    text->SetFontSize(36.0f);
    text->SetColor(engine::Color::Hex(0xFFF3DC));
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetFontStyle(Text::FontStyle::Bold);
    // Lets the pointer through to the button's image.
    text->SetRaycastTarget(false);
    return e;
}

}  // namespace playground
