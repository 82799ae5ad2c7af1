#include "scenes/main_menu/main_menu_parts.h"

#include "menus/game_manager_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/ui_effects.h"
#include "scenes/ui_kit.h"

#include <algorithm>
#include <cctype>

namespace game::main_menu {

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

}  // namespace

PopupAdWatchedUI* MenuAdWatchedPopup(MenuBuild& build, engine::Entity* layer) {
    if (auto* existing = build.world.FindFirst<PopupAdWatchedUI>(true)) {
        return existing;
    }
    GameManagerUI* hub = &build.hub;
    return kit::AdWatchedPopup(layer, [hub] { hub->DisablePopup(); });
}

bool HasSprite(const MenuBuild& build, const std::string& name) {
    return build.sprites != nullptr && build.sprites->Find(name) != nullptr;
}

Image* Art(MenuBuild& build, RectTransform* rect, const std::string& sprite,
           engine::Color fallback) {
    if (HasSprite(build, sprite)) {
        auto* image = rect->GetEntity().AddComponent<Image>();
        image->SetSprite(sprite);
        image->SetRaycastTarget(false);
        return image;
    }
    if (build.sprites != nullptr && build.sprites->IsLoading(sprite)) {
        // Flat colour until the art, drawn in the background, arrives over it.
        kit::Panel(rect, fallback, build.sprites->Find(engine::ui::UiSpriteSet::kWhite));
        RectTransform* art = kit::Fill(&rect->GetEntity(), "Art");
        auto* image = art->GetEntity().AddComponent<Image>();
        image->SetSprite(sprite);
        image->SetRaycastTarget(false);
        return image;
    }
    return kit::Panel(rect, fallback);
}

PulseEffectUI* Pulse(engine::Entity& e, float size, float duration, bool forever) {
    auto* pulse = e.AddComponent<PulseEffectUI>();
    pulse->NewSize = size;
    pulse->Duration = duration;
    pulse->KeepGoing = forever;
    return pulse;
}

// "humans" for the faction named "Humans".
std::string ArtKey(const std::string& factionName) {
    std::string key = factionName;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// A card's frame: its art, a soft shadow and a button over the whole card.
engine::ui::Button* CardFrame(MenuBuild& build, engine::Entity* row, const std::string& name,
                              Vec2 centre, const std::string& sprite) {
    kit::DropShadow(row, centre, kCardSize - Vec2{30.0f, 30.0f});
    RectTransform* rect = kit::Centre(row, name, centre, kCardSize);
    Image* frame = Art(build, rect, sprite, palette::kWood);
    frame->SetRaycastTarget(true);
    auto* button = rect->GetEntity().AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(frame);
    return button;
}

// The plank at a card's foot with the card's one line of text on it.
Text* CardPlank(MenuBuild& build, engine::Entity* card, Image** plankImage) {
    RectTransform* plank = kit::Rect(card, "Plank", {0.5f, 0.0f}, {0.0f, 62.0f}, {244.0f, 72.0f});
    Image* image = Art(build, plank, "menus/card_plank", palette::kWood);
    if (plankImage != nullptr) {
        *plankImage = image;
    }
    Text* line = kit::Label(&plank->GetEntity(), "Stars", "", 30.0f);
    line->GetRectTransform()->Stretch({8.0f, 2.0f}, {8.0f, 2.0f});
    // A long language shrinks, down to the readable size, then takes two lines.
    line->SetLineSpacing(0.82f);
    line->SetResizeTextForBestFit(true);
    line->SetResizeTextMinSize(28.0f);
    // Light letters on the light plank read only with an edge.
    kit::DisplayType(line);
    return line;
}

Text* CardTitle(engine::Entity* card, float y) {
    RectTransform* rect = kit::Rect(card, "Name", {0.5f, 0.0f}, {0.0f, y}, {240.0f, 56.0f});
    Text* title = kit::Label(&rect->GetEntity(), "Text", "", 40.0f, palette::kCream);
    title->SetResizeTextForBestFit(true);
    title->SetResizeTextMinSize(20.0f);
    return title;
}

// The arena and creative cards: the modes arrive with their own screens; until
// then each card says it is coming and cannot be pressed.
void ComingSoonCard(MenuBuild& build, engine::Entity* row, const std::string& name,
                    const std::string& sprite, const std::string& titleEntry, Vec2 centre) {
    engine::ui::Button* button = CardFrame(build, row, name, centre, sprite);
    engine::Entity* card = &button->GetEntity();
    button->SetInteractable(false);
    Text* title = CardTitle(card, 122.0f);
    title->GetEntity().AddComponent<LocalizedText>()->String =
        engine::LocalizedString("General", titleEntry);
    Text* line = CardPlank(build, card, nullptr);
    line->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    line->GetEntity().AddComponent<LocalizedText>()->String =
        engine::LocalizedString("General", "comingSoon");
    Pulse(line->GetEntity(), 1.1f, 0.5f, true);
}

}  // namespace game::main_menu
