/*
 * Draws the title and loading screen and moves its bar until the game leaves the start-up scene.
 * BuildTitleScreen lays out the picture on a canvas kept across scene changes and gives the
 * component its title, caption and bar. Update then advances the bar and tries the texts until a
 * locale is selected.
 */
#include "scenes/startup/title_screen.h"

#include "core/game_manager.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "scenes/ui_kit.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

namespace kit = ui_kit;
namespace palette = ui_kit::palette;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

constexpr engine::Color kNight = engine::Color::Hex(0x1B2A4A);
constexpr engine::Color kNightDeep = engine::Color::Hex(0x0E1628);

// Adds a coloured image that lets taps through. Sprites other than the plain white one are sliced,
// which keeps their borders from stretching with the rect.
Image* Block(RectTransform* rect, engine::Color color, const char* sprite) {
    auto* image = rect->GetEntity().AddComponent<Image>();
    image->SetSprite(sprite);
    if (std::string(sprite) != engine::ui::UiSpriteSet::kWhite) {
        image->SetType(Image::Type::Sliced);
    }
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

void TitleScreen::Awake() {
    // The canvas survives scene loads, so it has to remove itself. A change to the start-up scene
    // itself is ignored, or the screen would go before loading has begun.
    _sceneChanged = GetWorld().Scenes().OnSceneChanged.Subscribe([this](int, int current) {
        if (current != GameManager::kStartupScene) {
            GetWorld().Destroy(&GetEntity());
        }
    });
}

void TitleScreen::Update() {
    // Unscaled time keeps the bar moving when game time is slowed or stopped.
    _shown += GetWorld().GetTime().UnscaledDeltaTime();
    Localize();
    if (Image* bar = _bar.Get()) {
        // Eases towards full while loading goes on.
        bar->SetFillAmount(std::max(bar->FillAmount(), 0.9f * (1.0f - std::exp(-_shown * 1.5f))));
    }
}

void TitleScreen::Localize() {
    if (_localized) {
        return;
    }
    const auto* localization = GetWorld().GetService<engine::Localization>();
    // The screen can be up before a language is chosen; Update then tries again on the next frame.
    // After the first success the texts are left alone.
    if (localization == nullptr || localization->SelectedLocale().empty()) {
        return;
    }
    if (engine::ui::Text* title = _title.Get()) {
        title->SetText(localization->GetString("General", "gameTitle"));
    }
    if (engine::ui::Text* loading = _loading.Get()) {
        loading->SetText(localization->GetString("General", "loading"));
    }
    _localized = true;
}

engine::Entity* BuildTitleScreen(engine::World& world) {
    using engine::ui::UiSpriteSet;
    engine::Entity* root = kit::Canvas(world, "TitleScreen", TitleScreen::kSortingOrder);
    world.DontDestroyOnLoad(root);
    // Taps pass through: start-up's own windows sit above it, and the menu
    // under the fade is already the player's.
    RectTransform* field = kit::Fill(root, "Field");
    Block(field, kNightDeep, UiSpriteSet::kWhite);
    // A lighter sky in the middle, and a gold horizon under the title.
    RectTransform* glow = kit::Centre(root, "Glow", {0.0f, 60.0f}, {2600.0f, 760.0f});
    Block(glow, kNight, UiSpriteSet::kShadow);
    RectTransform* horizon = kit::Rect(root, "Horizon", {0.5f, 0.5f}, {0.0f, -40.0f}, {});
    // The anchors span the full width at half height, so a width delta of 0 below means as wide as
    // the canvas, and 6 is the line's height.
    horizon->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    horizon->SetSizeDelta({0.0f, 6.0f});
    Block(horizon, palette::kGold.WithAlpha(0.8f), UiSpriteSet::kWhite);

    kit::Glow(root, {0.0f, 250.0f}, 360.0f);
    kit::Icon(root, "Crest", "helmet", {0.5f, 0.5f}, {0.0f, 250.0f}, {210.0f, 210.0f});

    RectTransform* titleRect = kit::Centre(root, "Title", {0.0f, 60.0f}, {1800.0f, 200.0f});
    engine::ui::Text* title =
        kit::Label(&titleRect->GetEntity(), "Text", "Lane Battle", 170.0f, palette::kCream);
    // A long translated name runs past the box instead of wrapping onto the crest or the bar.
    title->SetHorizontalOverflow(engine::ui::Text::HorizontalWrapMode::Overflow);
    kit::DisplayType(title, kNightDeep);
    title->SetOutline(kNightDeep, 10.0f);
    title->SetShadow({0.0f, 0.0f, 0.0f, 0.6f}, {0.0f, 10.0f});

    // The loading bar and its caption.
    RectTransform* track = kit::Centre(root, "Bar", {0.0f, -260.0f}, {720.0f, 44.0f});
    Block(track, {0.0f, 0.0f, 0.0f, 0.45f}, UiSpriteSet::kPanelSmall);
    RectTransform* fillRect = kit::Fill(&track->GetEntity(), "Fill");
    // The inset of 6 leaves the dark track visible as a rim: 708 by 32 inside 720 by 44.
    fillRect->Stretch({6.0f, 6.0f}, {6.0f, 6.0f});
    Image* fill = Block(fillRect, palette::kGold, UiSpriteSet::kPanelSmall);
    // Replaces the Sliced type that Block has just set; the fill amount works on a Filled image.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(static_cast<int>(Image::Origin::Left));
    fill->SetFillAmount(0.0f);
    RectTransform* captionRect = kit::Centre(root, "Loading", {0.0f, -330.0f}, {900.0f, 60.0f});
    engine::ui::Text* caption = kit::Label(&captionRect->GetEntity(), "Text", "", 36.0f,
                                           palette::kCream.WithAlpha(0.85f), false);

    auto* screen = root->AddComponent<TitleScreen>();
    screen->_title = title;
    screen->_loading = caption;
    screen->_bar = fill;
    return root;
}

}  // namespace game
