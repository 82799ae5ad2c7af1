/*
 * Builds two full-screen galleries and the small menu that opens them, entirely in code.
 * BuildPresentationGalleries creates the menu, lets Builder assemble both screens while they are
 * inactive, and then wires the buttons by looking them up under their entity paths. From then on
 * clicks drive everything: GalleryOpener swaps the menu and ad row for a gallery and back,
 * BattleSoundButton plays sounds, and EffectsGalleryDriver runs the toast, the floating text and
 * the pause switch. The world's time scale is the shared state: the driver toggles it and closing
 * a gallery sets it back to 1.
 */
#include "scenes/playground/presentation_gallery.h"

#include "platform/core/event.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_bitmap.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_button_ui.h"
#include "presentation/sprite_animation_ui.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace playground {
namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using engine::ui::UiSpriteSet;

// The game's warm palette (as the widget gallery's).
namespace palette {
constexpr Color kBackground = Color::Hex(0x2A1A10);
constexpr Color kBackgroundGlow = Color::Hex(0x4A2C18);
constexpr Color kBanner = Color::Hex(0xB8501E);
constexpr Color kCard = Color::Hex(0xF4E4C1);
constexpr Color kCardEdge = Color::Hex(0xD9B98A);
constexpr Color kCream = Color::Hex(0xFFF4DC);
constexpr Color kGreen = Color::Hex(0x5BB33A);
constexpr Color kOrange = Color::Hex(0xF0901E);
constexpr Color kBlue = Color::Hex(0x3F94D1);
constexpr Color kRed = Color::Hex(0xD8452F);
constexpr Color kGold = Color::Hex(0xFFC93C);
constexpr Color kSky = Color::Hex(0x8FD0F0);
constexpr Color kTrack = Color::Hex(0x6E4A2E);
// Given as floats because it needs an alpha of its own; the 24-bit hex values above carry only
// red, green and blue.
constexpr Color kShadow = Color{0.08f, 0.04f, 0.01f, 0.45f};
}  // namespace palette

// Above the menu canvas, which uses 5, and below the scene switch canvas, which uses 50 and so
// stays in front of an open gallery.
constexpr int kGallerySortingOrder = 20;
// Name stem of the generated frames: the index is appended, giving "gallery/coinSpin0" to
// "gallery/coinSpin7". MakeCoinFrames and the Frames tile must build the names the same way.
constexpr const char* kCoinFrame = "gallery/coinSpin";
constexpr int kCoinFrames = 8;

// "SpecialAttackFreezeStrike" -> "Special Attack Freeze Strike".
std::string Spaced(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Each capital after the first character gets a space, so a run of capitals is split too:
        // "ABTest" becomes "A B Test". The cast is needed because isupper is undefined for
        // negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) != 0) {
            out += ' ';
        }
        out += name[i];
    }
    return out;
}

// Shared construction kit for both galleries and the menu. It keeps only a reference to the world,
// so it can live on the stack while the entities it creates stay behind in that world.
class Builder {
public:
    explicit Builder(engine::World& world) : _world(world) {}

    // Places a fixed-size rect: both anchors sit on the same point, so the size delta is the
    // actual size and the position is measured from that point to the pivot. With anchor {1, 1}, a
    // position of {-150, -74} lies left of and below the parent's top right corner.
    RectTransform* Rect(Entity* parent, const std::string& name, Vec2 anchor, Vec2 position,
                        Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        Entity* e = _world.CreateEntity(name, parent);
        auto* rt = e->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // Covers the whole parent, less the inset on every side. The anchors span the parent's
    // corners, so the rect follows the parent's size instead of having one of its own.
    RectTransform* Fill(Entity* parent, const std::string& name, float inset = 0.0f) {
        Entity* e = _world.CreateEntity(name, parent);
        auto* rt = e->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->Stretch({inset, inset}, {inset, inset});
        return rt;
    }
    // Adds a sliced image, so borders keep their thickness when one sprite serves many sizes. The
    // raycast flag is left alone; callers switch it off for decoration that must not take the
    // pointer.
    Image* Panel(RectTransform* rt, Color color, const char* sprite = UiSpriteSet::kPanel) {
        auto* img = rt->GetEntity().AddComponent<Image>();
        img->SetSprite(sprite);
        img->SetType(Image::Type::Sliced);
        img->SetColor(color);
        return img;
    }
    // Unlike Panel, an icon keeps its sprite's proportions inside the rect and never receives the
    // pointer, so it can lie over a button without taking its clicks.
    Image* Icon(RectTransform* rt, const char* sprite, Color color = Color::White()) {
        auto* img = rt->GetEntity().AddComponent<Image>();
        img->SetSprite(sprite);
        img->SetPreserveAspect(true);
        img->SetColor(color);
        img->SetRaycastTarget(false);
        return img;
    }
    // The text gets a child entity of its own that fills the parent, which leaves the parent free
    // to carry an Image. Raycasts are off so that the pointer reaches the graphic underneath.
    Text* Label(Entity* parent, const std::string& name, const std::string& text, float size,
                Color color, TextAnchor align = TextAnchor::MiddleCenter, bool bold = true) {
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
    // Call this before creating the panel it belongs to, with that panel's anchor, position and
    // size, so it comes earlier among the siblings. It is 36 units larger each way and 10 lower,
    // so for a 760 by 100 banner it measures 796 by 136. Position means the centre here, even if
    // the panel itself uses another pivot.
    void Shadow(Entity* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        RectTransform* s =
            Rect(parent, "Shadow", anchor, position + Vec2{0, -10}, size + Vec2{36, 36});
        Panel(s, palette::kShadow, UiSpriteSet::kShadow)->SetRaycastTarget(false);
    }
    // A coloured button with a darker lip and a bold label that shrinks to fit.
    Button* MakeButton(Entity* parent, const std::string& name, const std::string& label,
                       Color color, Vec2 anchor, Vec2 position, Vec2 size, float fontSize = 30.0f) {
        RectTransform* rt = Rect(parent, name, anchor, position, size);
        Panel(rt, color, UiSpriteSet::kPanelSmall);
        auto* b = rt->GetEntity().AddComponent<Button>();
        // Anchor and pivot are both at the bottom centre, so the strip sits on the button's lower
        // edge and reaches 10 units up.
        RectTransform* lip =
            Rect(&rt->GetEntity(), "Lip", {0.5f, 0}, {0, 0}, {size.x, 10}, {0.5f, 0});
        Panel(lip, Color{0, 0, 0, 0.2f}, UiSpriteSet::kPanelSmall)->SetRaycastTarget(false);
        Text* t = Label(&rt->GetEntity(), "Label", label, fontSize, palette::kCream);
        // Narrows the full-size label so that the text keeps clear of the button's edges; best fit
        // then shrinks long captions inside this area, down to size 16.
        t->GetRectTransform()->Stretch({10, 6}, {10, 4});
        t->SetResizeTextForBestFit(true);
        t->SetResizeTextMinSize(16.0f);
        return b;
    }
    // A full-screen canvas with the dark backdrop, a title banner and a close button.
    Entity* Screen(const char* name, const char* title) {
        Entity* canvasEntity = _world.CreateEntity(name);
        // Built hidden: its effects start when it is opened.
        canvasEntity->SetActive(false);
        canvasEntity->AddComponent<RectTransform>();
        canvasEntity->AddComponent<engine::ui::Canvas>()->SetSortingOrder(kGallerySortingOrder);
        // Panel sets the sliced type, which the plain white backdrop doesn't need, so it is set
        // back to simple.
        Panel(Fill(canvasEntity, "Backdrop"), palette::kBackground, UiSpriteSet::kWhite)
            ->SetType(Image::Type::Simple);
        RectTransform* glow = Rect(canvasEntity, "Glow", {0.5f, 0.5f}, {0, -40}, {2200, 1100});
        Panel(glow, palette::kBackgroundGlow, UiSpriteSet::kShadow)->SetRaycastTarget(false);
        // The banner hangs from its top edge at -24 and is 100 high, so its centre is at -74. The
        // shadow is placed by its centre and therefore uses -74, as does the close button to line
        // up with the banner.
        Shadow(canvasEntity, {0.5f, 1}, {0, -74}, {760, 100});
        RectTransform* banner =
            Rect(canvasEntity, "Banner", {0.5f, 1}, {0, -24}, {760, 100}, {0.5f, 1});
        Panel(banner, palette::kBanner);
        Label(&banner->GetEntity(), "Title", title, 56.0f, palette::kCream);
        MakeButton(canvasEntity, "Close", "Close", palette::kRed, {1, 1}, {-150, -74}, {220, 92},
                   36.0f);
        return canvasEntity;
    }
    // A cream card with a banner title; returns the card (children are placed
    // in its own units, origin at its centre).
    RectTransform* Card(Entity* parent, const std::string& name, const std::string& title,
                        Vec2 position, Vec2 size, float titleHeight = 80.0f) {
        Shadow(parent, {0.5f, 0.5f}, position, size);
        RectTransform* card = Rect(parent, name, {0.5f, 0.5f}, position, size);
        Panel(card, palette::kCard);
        Panel(Fill(&card->GetEntity(), "Edge"), palette::kCardEdge, UiSpriteSet::kPanelOutline)
            ->SetRaycastTarget(false);
        RectTransform* bar =
            Rect(&card->GetEntity(), "Title", {0.5f, 1}, {0, 0}, {size.x, titleHeight}, {0.5f, 1});
        Panel(bar, palette::kBanner);
        Label(&bar->GetEntity(), "Text", title, titleHeight * 0.45f, palette::kCream);
        return card;
    }

    // Public because BuildEffectsGallery also reads it, to reach the sprite set service.
    engine::World& _world;
};

// Plays a battle effect on every click of its button.
class BattleSoundButton final : public engine::Component {
public:
    // Read at click time rather than on subscribing, so BuildSoundGallery can assign it after
    // AddComponent.
    AudioManager::SoundFX::Sound sound = AudioManager::SoundFX::Sound::LightMeeleSlash;

    void OnEnable() override {
        if (auto* button = GetComponent<Button>()) {
            _click = button->OnClick.Subscribe([this] {
                // Checked on each click, so an audio manager that appears or disappears later is
                // handled; without one the click does nothing.
                if (AudioManager::Instance != nullptr) {
                    AudioManager::Instance->PlaySound(sound);
                }
            });
        }
    }
    void OnDisable() override { _click.Reset(); }

private:
    engine::Subscription _click;
};

// Opens one gallery over the playground and closes it again: the ad row
// and the menu are hidden while it is open, and game time runs again on close.
class GalleryOpener final : public engine::Component {
public:
    engine::Ref<Entity> menu;
    std::vector<engine::Ref<Entity>> galleries;
    // Holds the click handlers for the menu and for the buttons inside both galleries. Dropping
    // them in OnDisable would cut off the Close buttons, since opening a gallery disables this
    // component.
    engine::SubscriptionSet subscriptions;

    // Hides the rest first and shows the gallery last. Activating the gallery is also what starts
    // its effects and runs its components' OnEnable.
    void Open(Entity* gallery) {
        SetAdRowActive(false);
        if (Entity* m = menu.Get()) {
            m->SetActive(false);
        }
        gallery->SetActive(true);
    }
    void Close(Entity* gallery) {
        gallery->SetActive(false);
        // The pause switch may have left the scale at 0, which would freeze the playground after
        // closing. The value is set to 1 outright, not restored to what it was before opening.
        GetWorld().GetTime().SetTimeScale(1.0f);
        if (Entity* m = menu.Get()) {
            m->SetActive(true);
        }
        SetAdRowActive(true);
    }

private:
    void SetAdRowActive(bool active) {
        // The true argument lets the search find inactive entities; without it Close could not
        // find the row that Open has hidden. A scene without an ad row is simply skipped.
        if (Entity* row = GetWorld().FindEntity("AdButtons", true)) {
            row->SetActive(active);
        }
    }
};

// The effects gallery's running parts that need a hand: the floating text
// rises again every so often (on game time, like the effect itself), the
// toast cycles its messages and the pause switch flips the time scale.
class EffectsGalleryDriver final : public engine::Component {
public:
    engine::Ref<TextMoveFadeEffectUI> floatingText;
    engine::Ref<ToastUI> toast;
    engine::Ref<Text> pauseLabel;
    engine::Ref<Text> status;

    // Runs at every opening: the floating text starts at once instead of after the first interval,
    // and the captions are brought in line with the time scale, which closing may have reset since
    // they were last written.
    void OnEnable() override {
        _sinceFloat = 0.0f;
        if (auto* f = floatingText.Get()) {
            f->MoveFadeEffect();
        }
        Refresh();
    }
    void Update() override {
        _sinceFloat += GetTime().DeltaTime();
        // The text rises for 1.2 seconds, so an interval of 1.6 leaves 0.4 seconds of rest between
        // runs. While paused the scaled delta is 0, so the counter holds its value and carries on
        // from there after resuming.
        if (_sinceFloat >= 1.6f) {
            _sinceFloat = 0.0f;
            if (auto* f = floatingText.Get()) {
                f->MoveFadeEffect();
            }
        }
    }
    void ShowToast() {
        static constexpr const char* kMessages[] = {"Not enough coins", "Network error",
                                                    "No units selected", "Not enough crystals"};
        if (auto* t = toast.Get()) {
            t->Show(kMessages[_nextMessage]);
            // The index advances only when a toast was really shown, and wraps after the last of
            // the four messages: 0, 1, 2, 3, 0.
            _nextMessage = (_nextMessage + 1) % std::size(kMessages);
        }
    }
    void TogglePause() {
        engine::Time& time = GetWorld().GetTime();
        // Any positive scale counts as running, so 0.5 goes to 0 first and then comes back as 1.
        // The scale must be set before Refresh, which reads it to choose the captions.
        time.SetTimeScale(time.TimeScale() > 0.0f ? 0.0f : 1.0f);
        Refresh();
    }

private:
    // Derives both captions from the world's time scale instead of a flag of its own, so they
    // can't disagree with it after GalleryOpener::Close resets the scale.
    void Refresh() {
        const bool paused = GetWorld().GetTime().TimeScale() <= 0.0f;
        if (auto* l = pauseLabel.Get()) {
            l->SetText(paused ? "Resume game time" : "Pause game time");
        }
        if (auto* s = status.Get()) {
            s->SetText(paused ? "Game time <color=#FF8A5C>paused</color>: jump, floating text, "
                                "clouds and press stand still"
                              : "Game time <color=#9BE07A>running</color>: every effect moves");
        }
    }

    float _sinceFloat = 0.0f;
    std::size_t _nextMessage = 0;
};

// Sound gallery ------------------------------------------------------------

Entity* BuildSoundGallery(Builder& b) {
    Entity* screen = b.Screen("SoundGallery", "Sound Gallery");

    constexpr Vec2 kCell{236, 88};
    constexpr float kGap = 14.0f;
    constexpr float kTitle = 80.0f;
    constexpr float kPad = 26.0f;

    // Carried out of the first block so that the second card can line up its top edge with the
    // first.
    float battleHeight = 0.0f;
    // Battle effects: four columns.
    {
        constexpr int kColumns = 4;
        // Integer division rounded up, so a partly filled last row still gets its space: 9 sounds
        // in 4 columns give (9 + 3) / 4 = 3 rows.
        const int rows = (AudioManager::SoundFX::kCount + kColumns - 1) / kColumns;
        // Cells, the gaps between them and padding on both sides. The width is 4 * 236 + 3 * 14 +
        // 2 * 26 = 1038; the height adds the title bar on top.
        const Vec2 size{kColumns * kCell.x + (kColumns - 1) * kGap + 2 * kPad,
                        kTitle + rows * kCell.y + (rows - 1) * kGap + 2 * kPad};
        // Centred at -406 and 1038 wide, the card spans -925 to 113. The interface card is 788
        // wide around 531 and spans 137 to 925, so the pair is symmetric with 24 units between
        // them. Changing the cell size or the column counts means working out both centres again.
        RectTransform* card = b.Card(screen, "Battle", "Battle effects", {-406, -50}, size, kTitle);
        battleHeight = size.y;
        for (int i = 0; i < AudioManager::SoundFX::kCount; ++i) {
            const auto sound = static_cast<AudioManager::SoundFX::Sound>(i);
            const int col = i % kColumns;
            const int row = i / kColumns;
            // Positions are measured from the card's centre to the button's centre, starting at
            // the top left below the title. The first column is at -519 + 26 + 118 = -375 and the
            // others follow 250 apart: -125, 125 and 375. Rows go down in steps of 102.
            const Vec2 pos{-size.x * 0.5f + kPad + kCell.x * 0.5f + col * (kCell.x + kGap),
                           size.y * 0.5f - kTitle - kPad - kCell.y * 0.5f - row * (kCell.y + kGap)};
            // With four columns the parity of i equals that of the column, so the colours form
            // vertical stripes; the same test with three columns below gives a checkerboard.
            const Color colour = i % 2 == 0 ? palette::kOrange : palette::kRed;
            Button* button = b.MakeButton(
                &card->GetEntity(), std::string(AudioManager::Name(sound)),
                Spaced(AudioManager::Name(sound)), colour, {0.5f, 0.5f}, pos, kCell, 26.0f);
            button->GetEntity().AddComponent<BattleSoundButton>()->sound = sound;
            auto* press = button->GetEntity().AddComponent<ButtonClickEffectUI>();
            press->NewSize = 0.92f;
            press->Duration = 0.16f;
        }
    }
    // Interface sounds: three columns.
    {
        constexpr int kColumns = 3;
        const int rows = (AudioManager::SoundUI::kCount + kColumns - 1) / kColumns;
        const Vec2 size{kColumns * kCell.x + (kColumns - 1) * kGap + 2 * kPad,
                        kTitle + rows * kCell.y + (rows - 1) * kGap + 2 * kPad};
        // The y offset moves the centre by half the difference in height, which puts both top
        // edges at -50 + battleHeight / 2. With heights of 600 and 400 this card is centred at 50,
        // and both tops are at 250.
        RectTransform* card = b.Card(screen, "Interface", "Interface sounds",
                                     {531, -50 + (battleHeight - size.y) * 0.5f}, size, kTitle);
        for (int i = 0; i < AudioManager::SoundUI::kCount; ++i) {
            const auto sound = static_cast<AudioManager::SoundUI::Sound>(i);
            const int col = i % kColumns;
            const int row = i / kColumns;
            // Same scheme as the battle card; with a width of 788 the columns fall at -250, 0 and
            // 250.
            const Vec2 pos{-size.x * 0.5f + kPad + kCell.x * 0.5f + col * (kCell.x + kGap),
                           size.y * 0.5f - kTitle - kPad - kCell.y * 0.5f - row * (kCell.y + kGap)};
            const Color colour = i % 2 == 0 ? palette::kBlue : palette::kGreen;
            Button* button = b.MakeButton(
                &card->GetEntity(), std::string(AudioManager::Name(sound)),
                Spaced(AudioManager::Name(sound)), colour, {0.5f, 0.5f}, pos, kCell, 26.0f);
            button->GetEntity().AddComponent<SoundButtonUI>()->_sound = sound;
            auto* press = button->GetEntity().AddComponent<ButtonClickEffectUI>();
            press->NewSize = 0.92f;
            press->Duration = 0.16f;
        }
    }
    // Shares its x of 531 with the interface card, so the hint is centred below it.
    RectTransform* hint = b.Rect(screen, "Hint", {0.5f, 0}, {531, 100}, {760, 110});
    b.Label(&hint->GetEntity(), "Text",
            "Tap a button to hear its sound.\nBattle effects pick one of their variants.", 28.0f,
            palette::kCardEdge, TextAnchor::MiddleCenter, false);
    return screen;
}

// Effects gallery ----------------------------------------------------------

// Frames of a coin turning about its vertical axis, drawn once into the sprite set.
void MakeCoinFrames(UiSpriteSet& sprites) {
    if (sprites.Find(std::string(kCoinFrame) + "0") != nullptr) {
        return;
    }
    constexpr int kSize = 128;
    for (int f = 0; f < kCoinFrames; ++f) {
        auto bitmap = std::make_unique<engine::ui::UiBitmap>(kSize, kSize);
        // The eight frames cover half a turn, from 0 to 7/8 of pi. Only the absolute cosine is
        // used, so the next step, at pi, would look like frame 0 and the loop closes without a
        // jump.
        const float turn = std::cos(static_cast<float>(f) * 3.14159265f / kCoinFrames);
        // The horizontal radius shrinks with the turn: 58 in frame 0, about 41 in frame 2 and,
        // through the 0.08 floor, 4.64 in frame 4. The floor keeps the edge-on coin visible and
        // prevents a division by nearly zero below.
        const float rx = std::max(0.08f, std::abs(turn)) * 58.0f;
        const float ry = 58.0f;
        // The middle between the first and last pixel centres, 63.5 for 128 pixels, so the coin is
        // symmetric.
        const float c = (kSize - 1) * 0.5f;
        std::uint8_t* px = bitmap->Pixels();
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Offsets are scaled by the radii, so d is 1 on the outline of every frame, and
                // the rim and shine get narrower along with the coin.
                const float dx = (static_cast<float>(x) - c) / rx;
                const float dy = (static_cast<float>(y) - c) / ry;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Turns the distance from the outline into coverage for a soft edge: 0 at d = 1
                // and beyond, rising to 1 about one pixel inside, at d = 1 - 1/58.
                const float edge = std::clamp((1.0f - d) * ry, 0.0f, 1.0f);
                // A darker rim, a lighter face and a shine on the upper left.
                float r = 255, g = 201, bl = 60;
                if (d > 0.78f) {
                    r = 214, g = 150, bl = 30;
                } else if (dx < -0.1f && dy < -0.2f && d < 0.6f) {
                    r = 255, g = 236, bl = 150;
                }
                // Four bytes per pixel, red, green, blue, alpha, row after row: x = 2, y = 1
                // starts at (128 + 2) * 4 = 520. Pixels outside the coin still get the rim colour
                // and are hidden by alpha 0 alone.
                std::uint8_t* p = px + (static_cast<std::size_t>(y) * kSize + x) * 4;
                p[0] = static_cast<std::uint8_t>(r);
                p[1] = static_cast<std::uint8_t>(g);
                p[2] = static_cast<std::uint8_t>(bl);
                p[3] = static_cast<std::uint8_t>(edge * 255.0f);
            }
        }
        // The set takes ownership here, so px must not be used after this line.
        sprites.AddBitmap(std::string(kCoinFrame) + std::to_string(f), std::move(bitmap));
    }
}

// A tile of the effects gallery: a card with the effect's name and a stage.
RectTransform* Tile(Builder& b, Entity* screen, const char* name, const char* title, int index) {
    constexpr Vec2 kSize{330, 340};
    const int col = index % 5;
    const int row = index / 5;
    const Vec2 pos{-700.0f + col * 350.0f, 170.0f - row * 370.0f};
    RectTransform* card = b.Card(screen, name, title, pos, kSize, 64.0f);
    // Moved down by 30 to make room for the 64-unit title: the stage reaches from -150 to 90,
    // while the title's lower edge is at 106.
    return b.Rect(&card->GetEntity(), "Stage", {0.5f, 0.5f}, {0, -30}, {290, 240});
}

// Builds ten tiles, then the controls and the toast, and finally the driver that ties them
// together. Effects are mostly set up on an inactive entity that is switched on at the end, so
// their OnEnable can't run with half the values set; the inactive screen then holds them back
// until it is opened. driverOut gives the caller the driver for wiring the buttons.
Entity* BuildEffectsGallery(Builder& b, EffectsGalleryDriver*& driverOut) {
    Entity* screen = b.Screen("EffectsGallery", "Effects Gallery");
    engine::World& world = b._world;

    {  // pulse (real time)
        RectTransform* stage = Tile(b, screen, "Pulse", "Pulse", 0);
        RectTransform* star = b.Rect(&stage->GetEntity(), "Star", {0.5f, 0.5f}, {}, {150, 150});
        star->GetEntity().SetActive(false);
        b.Icon(star, "starFilled");
        auto* pulse = star->GetEntity().AddComponent<PulseEffectUI>();
        pulse->NewSize = 1.3f;
        pulse->Duration = 0.8f;
        pulse->Delay = 0.3f;
        pulse->KeepGoing = true;
        star->GetEntity().SetActive(true);
    }
    {  // jump (game time)
        RectTransform* stage = Tile(b, screen, "Jump", "Jump", 1);
        RectTransform* floor =
            b.Rect(&stage->GetEntity(), "Floor", {0.5f, 0.5f}, {0, -90}, {160, 16});
        b.Panel(floor, palette::kShadow, UiSpriteSet::kPanelSmall);
        RectTransform* coin =
            b.Rect(&stage->GetEntity(), "Coin", {0.5f, 0.5f}, {0, -40}, {110, 110});
        coin->GetEntity().SetActive(false);
        b.Icon(coin, "regularCurrency");
        auto* jump = coin->GetEntity().AddComponent<JumpEffectUI>();
        // Equal to the coin's own y, so the jump starts where the coin rests: at -40 and 110 high,
        // its lower edge is at -95, within the floor strip from -98 to -82.
        jump->_startPosY = -40.0f;
        jump->_endPosY = 50.0f;
        jump->DurationUp = 0.35f;
        jump->DurationDown = 0.7f;
        jump->Delay = 0.3f;
        jump->KeepGoing = true;
        coin->GetEntity().SetActive(true);
    }
    {  // move (real time)
        RectTransform* stage = Tile(b, screen, "Move", "Move", 2);
        RectTransform* track = b.Rect(&stage->GetEntity(), "Track", {0.5f, 0.5f}, {}, {250, 20});
        b.Panel(track, palette::kCardEdge, UiSpriteSet::kPanelSmall);
        RectTransform* gem = b.Rect(&stage->GetEntity(), "Crystal", {0.5f, 0.5f}, {}, {100, 100});
        gem->GetEntity().SetActive(false);
        b.Icon(gem, "specialCurrency");
        auto* move = gem->GetEntity().AddComponent<MoveEffectUI>();
        // The crystal is 100 wide, so at 95 either way its edge just reaches the end of the
        // 290-wide stage at 145.
        move->_startPos = {-95, 0};
        move->_endPos = {95, 0};
        move->DurationToEnd = 0.9f;
        move->DurationToStart = 0.9f;
        move->Delay = 0.2f;
        move->KeepGoing = true;
        gem->GetEntity().SetActive(true);
    }
    {  // rotate (real time)
        RectTransform* stage = Tile(b, screen, "Rotate", "Rotate", 3);
        RectTransform* disc = b.Rect(&stage->GetEntity(), "Glow", {0.5f, 0.5f}, {}, {170, 170});
        b.Icon(disc, UiSpriteSet::kCircle, palette::kGold.WithAlpha(0.35f));
        RectTransform* wheel = b.Rect(&stage->GetEntity(), "Wheel", {0.5f, 0.5f}, {}, {150, 150});
        b.Icon(wheel, "starFilled");
        // No switching off and on here: the screen itself is still inactive, so Duration is set
        // before the effect can start.
        wheel->GetEntity().AddComponent<RotateEffectUI>()->Duration = 1.2f;
    }
    {  // shine (real time)
        RectTransform* stage = Tile(b, screen, "Shine", "Shine", 4);
        RectTransform* plate = b.Rect(&stage->GetEntity(), "Upgrade", {0.5f, 0.5f}, {}, {240, 100});
        b.Panel(plate, palette::kGreen, UiSpriteSet::kPanelSmall);
        // Clips the stripe to the plate, so it shows only while it crosses.
        plate->GetEntity().AddComponent<engine::ui::RectMask2D>();
        RectTransform* stripe =
            b.Rect(&plate->GetEntity(), "Stripe", {0.5f, 0.5f}, {-200, 0}, {46, 180});
        stripe->GetEntity().SetActive(false);
        stripe->GetTransform().SetLocalEulerAngles({0, 0, -20});
        b.Panel(stripe, Color{1, 1, 1, 0.45f}, UiSpriteSet::kWhite)->SetRaycastTarget(false);
        auto* shine = stripe->GetEntity().AddComponent<ShineEffectUI>();
        // The plate ends at 120 either way and the tilted stripe reaches about 52 from its centre,
        // so at 200 it is completely outside the mask and the restart can't be seen.
        shine->_startPosX = -200.0f;
        shine->_endPosX = 200.0f;
        shine->Duration = 0.7f;
        shine->Delay = 0.6f;
        shine->KeepGoing = true;
        stripe->GetEntity().SetActive(true);
        b.Label(&plate->GetEntity(), "Label", "Upgrade", 36.0f, palette::kCream);
    }
    {  // sparkle (real time)
        RectTransform* stage = Tile(b, screen, "Sparkle", "Sparkle", 5);
        RectTransform* gem = b.Rect(&stage->GetEntity(), "Crystal", {0.5f, 0.5f}, {}, {130, 130});
        b.Icon(gem, "specialCurrency");
        const Vec2 spots[3] = {{-55, 50}, {60, 30}, {20, -60}};
        for (int i = 0; i < 3; ++i) {
            RectTransform* s = b.Rect(&stage->GetEntity(), "Glint" + std::to_string(i),
                                      {0.5f, 0.5f}, spots[i], {80, 80});
            s->GetEntity().SetActive(false);
            b.Icon(s, "starFilled", palette::kCream);
            auto* sparkle = s->GetEntity().AddComponent<SparkleEffectUI>();
            sparkle->Duration = 0.9f;
            // Staggers the three glints by 0, 0.35 and 0.7 seconds, so they don't flash together.
            sparkle->StartDelay = 0.35f * static_cast<float>(i);
            sparkle->Delay = 0.5f;
            s->GetEntity().SetActive(true);
        }
    }
    // Kept outside the block because the driver needs it at the end to start the text again and
    // again.
    TextMoveFadeEffectUI* floating = nullptr;
    {  // floating text (game time)
        RectTransform* stage = Tile(b, screen, "FloatingText", "Floating text", 6);
        RectTransform* sword =
            b.Rect(&stage->GetEntity(), "Badge", {0.5f, 0.5f}, {0, -60}, {200, 70});
        b.Panel(sword, palette::kTrack, UiSpriteSet::kPanelSmall);
        b.Label(&sword->GetEntity(), "Label", "Damage 40", 30.0f, palette::kCream);
        RectTransform* plus =
            b.Rect(&stage->GetEntity(), "Plus", {0.5f, 0.5f}, {0, -10}, {290, 60});
        Text* t = plus->GetEntity().AddComponent<Text>();
        t->SetText("+5 Damage");
        t->SetFontSize(36.0f);
        t->SetFontStyle(Text::FontStyle::Bold);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetColor(palette::kGreen);
        t->SetRaycastTarget(false);
        floating = plus->GetEntity().AddComponent<TextMoveFadeEffectUI>();
        // Starts at the y given to the rect above and rises 100 units.
        floating->StartPosY = -10.0f;
        floating->endPosY = 90.0f;
        floating->Duration = 1.2f;
        // Stays switched off, unlike the other effects: it doesn't loop by itself, and the driver
        // sets it going through MoveFadeEffect.
        plus->GetEntity().SetActive(false);
    }
    {  // clouds (game time)
        RectTransform* stage = Tile(b, screen, "Clouds", "Clouds", 7);
        b.Panel(stage, palette::kSky, UiSpriteSet::kPanelSmall);
        // The stage itself is the sky here, so the mask goes on it and cuts off clouds that pass
        // its edges.
        stage->GetEntity().AddComponent<engine::ui::RectMask2D>();
        const float heights[2] = {50.0f, -45.0f};
        const float starts[2] = {-60.0f, 90.0f};
        for (int i = 0; i < 2; ++i) {
            RectTransform* cloud = b.Rect(&stage->GetEntity(), "Cloud" + std::to_string(i),
                                          {0.5f, 0.5f}, {starts[i], heights[i]}, {130, 60});
            cloud->GetEntity().SetActive(false);
            const Vec2 puffs[3] = {{-35, -5}, {0, 10}, {35, -5}};
            for (int p = 0; p < 3; ++p) {
                RectTransform* puff = b.Rect(&cloud->GetEntity(), "Puff", {0.5f, 0.5f}, puffs[p],
                                             p == 1 ? Vec2{80, 70} : Vec2{60, 50});
                b.Icon(puff, UiSpriteSet::kCircle, Color::White());
            }
            auto* drift = cloud->GetEntity().AddComponent<CloudMoveEffectUI>();
            // A cloud's puffs reach 65 from its centre, so at 220 its near edge is at 155, past
            // the stage's edge at 145. The jump from end to start therefore happens out of sight.
            drift->startPosX = -220.0f;
            drift->endPosX = 220.0f;
            // Different durations keep the two clouds from drifting in step.
            drift->Duration = i == 0 ? 5.0f : 7.0f;
            cloud->GetEntity().SetActive(true);
        }
    }
    {  // press feedback (game time)
        RectTransform* stage = Tile(b, screen, "Press", "Press", 8);
        Button* button = b.MakeButton(&stage->GetEntity(), "Button", "Press me", palette::kOrange,
                                      {0.5f, 0.5f}, {}, {220, 96}, 34.0f);
        auto* press = button->GetEntity().AddComponent<ButtonClickEffectUI>();
        press->NewSize = 0.88f;
        press->Duration = 0.16f;
    }
    {  // frame animation (real time)
        RectTransform* stage = Tile(b, screen, "Frames", "Frames", 9);
        auto* sprites = world.GetService<UiSpriteSet>();
        RectTransform* coin = b.Rect(&stage->GetEntity(), "Coin", {0.5f, 0.5f}, {}, {140, 140});
        coin->GetEntity().SetActive(false);
        // The plain circle is what remains on screen if the world has no sprite set; otherwise the
        // first coin frame replaces it below.
        Image* image = b.Icon(coin, UiSpriteSet::kCircle, Color::White());
        auto* anim = coin->GetEntity().AddComponent<SpriteAnimationUI>();
        if (sprites != nullptr) {
            // Must come before the loop, whose lookups rely on all eight frames being in the set.
            MakeCoinFrames(*sprites);
            for (int f = 0; f < kCoinFrames; ++f) {
                anim->Sprites.push_back(sprites->Find(std::string(kCoinFrame) + std::to_string(f)));
            }
            image->SetSprite(anim->Sprites.front());
        }
        anim->AnimationLength = 0.8f;
        anim->_loop = true;
        coin->GetEntity().SetActive(true);
    }

    // Controls along the bottom: the toast and the game-time switch.
    b.MakeButton(screen, "Toast", "Show toast", palette::kBlue, {0.5f, 0}, {-560, 90}, {300, 96},
                 34.0f);
    Button* pause = b.MakeButton(screen, "Pause", "Pause game time", palette::kBanner, {0.5f, 0},
                                 {-190, 90}, {400, 96}, 34.0f);
    RectTransform* statusRect = b.Rect(screen, "Status", {0.5f, 0}, {440, 90}, {820, 96});
    b.Panel(statusRect, palette::kTrack, UiSpriteSet::kPanelSmall)->SetRaycastTarget(false);
    // Left empty because the driver's Refresh writes the text when the gallery opens.
    Text* status = b.Label(&statusRect->GetEntity(), "Text", "", 26.0f, palette::kCream,
                           TextAnchor::MiddleCenter, false);
    status->GetRectTransform()->Stretch({20, 0}, {20, 0});

    // The toast itself, above the controls; hidden until shown.
    RectTransform* toastRect = b.Rect(screen, "ToastBanner", {0.5f, 0}, {0, 200}, {720, 90});
    toastRect->GetEntity().SetActive(false);
    b.Panel(toastRect, ToastUI::kBackgroundColor, UiSpriteSet::kPanelSmall)
        ->SetRaycastTarget(false);
    Text* message = b.Label(&toastRect->GetEntity(), "Message", "", 36.0f, ToastUI::kTextColor);
    (void)message;
    auto* toast = toastRect->GetEntity().AddComponent<ToastUI>();
    toast->_newSize = 1.08f;
    toast->_pulseDuration = 0.25f;
    // Matches the anchored position of the banner's rect, and the end lies 50 units higher. Moving
    // the banner means changing all three.
    toast->_startPosition = {0, 200};
    toast->_endPosition = {0, 250};
    toast->_moveDuration = 1.2f;
    toast->_fadeStartDelay = 1.4f;
    toast->_fadeDuration = 0.6f;

    auto* driver = screen->AddComponent<EffectsGalleryDriver>();
    driver->floatingText = floating;
    driver->toast = toast;
    // The label is a child that MakeButton created, and true is needed because the whole screen is
    // inactive at this point.
    driver->pauseLabel = pause->GetEntity().GetComponentInChildren<Text>(true);
    driver->status = status;
    driverOut = driver;
    return screen;
}

}  // namespace

// Call once per scene, since each call creates another menu and another pair of galleries. The
// order matters: the buttons are found by path, so both galleries must be built before the
// subscriptions are made.
void BuildPresentationGalleries(engine::World& world) {
    Builder b(world);

    Entity* menu = world.CreateEntity("PlaygroundMenu");
    menu->AddComponent<RectTransform>();
    menu->AddComponent<engine::ui::Canvas>()->SetSortingOrder(5);
    // Sits on the menu so that it shares the menu's lifetime, and with it the lifetime of the
    // subscriptions it holds.
    auto* opener = menu->AddComponent<GalleryOpener>();
    // Both shadows are created before both buttons, so neither shadow comes after a button among
    // the menu's children.
    b.Shadow(menu, {1, 1}, {-380, -70}, {220, 88});
    b.Shadow(menu, {1, 1}, {-140, -70}, {220, 88});
    Button* openSounds = b.MakeButton(menu, "Sounds", "Sounds", palette::kBlue, {1, 1}, {-380, -70},
                                      {220, 88}, 36.0f);
    Button* openEffects = b.MakeButton(menu, "Effects", "Effects", palette::kOrange, {1, 1},
                                       {-140, -70}, {220, 88}, 36.0f);

    Entity* sounds = BuildSoundGallery(b);
    EffectsGalleryDriver* driver = nullptr;
    Entity* effects = BuildEffectsGallery(b, driver);

    opener->menu = menu;
    // The callbacks keep these references rather than raw pointers, so they can check that the
    // target still exists when a click arrives.
    engine::Ref<GalleryOpener> ref(opener);
    engine::Ref<Entity> soundsRef(sounds);
    engine::Ref<Entity> effectsRef(effects);
    engine::Ref<EffectsGalleryDriver> driverRef(driver);
    // The buttons and the opener die together with the scene.
    engine::SubscriptionSet& subs = opener->subscriptions;
    // Makes the click handler for one gallery and one direction. The inner lambda copies
    // everything it needs, because it runs long after this function's locals are gone. If the
    // opener or the gallery no longer exists, the click is ignored.
    auto openWith = [ref](engine::Ref<Entity> gallery, bool open) {
        return [ref, gallery, open] {
            if (ref && gallery) {
                open ? ref->Open(gallery.Get()) : ref->Close(gallery.Get());
            }
        };
    };
    subs.Add(openSounds->OnClick.Subscribe(openWith(soundsRef, true)));
    subs.Add(openEffects->OnClick.Subscribe(openWith(effectsRef, true)));
    // The true argument is needed because the galleries are inactive while they are wired. The
    // path must match the names passed to Screen and MakeButton, as the result is used directly;
    // the same holds for the lookups below.
    subs.Add(world.FindEntity("SoundGallery/Close", true)
                 ->GetComponent<Button>()
                 ->OnClick.Subscribe(openWith(soundsRef, false)));
    subs.Add(world.FindEntity("EffectsGallery/Close", true)
                 ->GetComponent<Button>()
                 ->OnClick.Subscribe(openWith(effectsRef, false)));
    subs.Add(world.FindEntity("EffectsGallery/Toast", true)
                 ->GetComponent<Button>()
                 ->OnClick.Subscribe([driverRef] {
                     if (driverRef) {
                         driverRef->ShowToast();
                     }
                 }));
    subs.Add(world.FindEntity("EffectsGallery/Pause", true)
                 ->GetComponent<Button>()
                 ->OnClick.Subscribe([driverRef] {
                     if (driverRef) {
                         driverRef->TogglePause();
                     }
                 }));
}

}  // namespace playground
