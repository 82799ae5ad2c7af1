// The main menu's popup layer and toasts: the level popup, the three unlock
// popups, the pre-register popup and the settings panel, each opened in the
// hub's one popup slot over its backdrop; toasts draw above all of them.
#include "analytics/opt_out_ui.h"
#include "core/game_manager.h"
#include "menus/game_manager_ui.h"
#include "menus/map_menu_ui.h"
#include "menus/popup_faction_unlocked_ui.h"
#include "menus/popup_level_ui.h"
#include "menus/popup_unit_unlocked_ui.h"
#include "menus/settings_ui.h"
#include "platform/core/event.h"
#include "platform/localization/localization.h"
#include "platform/runtime/component.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/deployment_config.h"
#include "platform/ui/blur_backdrop.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/sound_on_enable.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"
#include "scenes/button_action.h"
#include "scenes/main_menu/main_menu_parts.h"
#include "scenes/ui_kit.h"

#include <string>

namespace game::main_menu {

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

// Rings the language button of the language being shown, following changes.
class SelectedLanguageRing final : public engine::Component {
public:
    // Compared for equality with the locale code that SelectedLocale() returns, so it has to be a
    // code from Localization::Locales(), not a display name.
    std::string Code;
    // A child of the entity this component sits on. Hiding the ring therefore leaves the button
    // and this component active, ready to show it again.
    engine::Ref<engine::Entity> Ring;

    // Listens while enabled, and also refreshes at once, because a locale change made while the
    // component was disabled was not heard.
    void OnEnable() override {
        if (auto* localization = GetWorld().GetService<engine::Localization>()) {
            // The callback holds a bare `this`, so the subscription must not outlive the
            // component; it is kept in _changed and reset in OnDisable.
            _changed = localization->OnLocaleChanged.Subscribe([this] { Refresh(); });
        }
        Refresh();
    }
    void OnDisable() override { _changed.Reset(); }

private:
    // Works from the current locale and not from what the event carries, so the same method serves
    // both the first showing and later changes.
    void Refresh() {
        const auto* localization = GetWorld().GetService<engine::Localization>();
        // With no ring set, or one that is gone, there is nothing to switch. Without a
        // localization service the ring is hidden, since no language can be said to be selected.
        if (engine::Entity* ring = Ring.Get()) {
            ring->SetActive(localization != nullptr && localization->SelectedLocale() == Code);
        }
    }

    engine::Subscription _changed;
};
// Places a localised text in a box given by its centre and size. Long translations shrink to fit,
// but not below size 20, so the box has to be large enough for the longest language at that size.
Text* BodyText(engine::Entity* root, const std::string& name, Vec2 centre, Vec2 size,
               const std::string& table, const std::string& entry, float fontSize) {
    RectTransform* rect = kit::Centre(root, name, centre, size);
    Text* text = kit::LocalizedLabel(&rect->GetEntity(), "Text", table, entry, fontSize,
                                     palette::kInk, false);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(20.0f);
    return text;
}

// The red cross in a popup's top-right corner, closing the popup slot.
void CloseCross(MenuBuild& build, engine::Entity* root, Vec2 panelCentre, Vec2 panelSize) {
    // The click handler outlives this call, so it captures a pointer to the hub and not the
    // MenuBuild reference. The hub must live as long as the button.
    GameManagerUI* hub = &build.hub;
    // The cross is centred 44 units in from the panel's right and top edges. For the level popup,
    // centre (0, -20) and size 980 by 660, that gives x = 490 - 44 = 446 and y = -20 + 330 - 44 =
    // 266. At 84 units across, it stays 2 units inside the edges.
    kit::IconButton(
        root, "Close", {0.5f, 0.5f},
        {panelCentre.x + panelSize.x * 0.5f - 44.0f, panelCentre.y + panelSize.y * 0.5f - 44.0f},
        84.0f, palette::kRed, "close", [hub] { hub->DisablePopup(); });
}

// The big button at a popup's foot that closes it.
void CloseButton(MenuBuild& build, engine::Entity* root, float y) {
    GameManagerUI* hub = &build.hub;
    // `y` is measured from the centre of the root, not of the panel. At -250 the button spans -300
    // to -200, which leaves 40 units above the foot of a 640 high panel centred at -20.
    kit::LabelButton(root, "Close", {0.5f, 0.5f}, {0.0f, y}, {360.0f, 100.0f}, palette::kGreen,
                     "GeneralPopups", "ok", [hub] { hub->DisablePopup(); });
}

// A soft golden glow, breathing, behind the picture of what was unlocked.
void Glow(engine::Entity* root, Vec2 centre, float size) {
    // The pulse sits on the glow's own entity, so the picture in front of it keeps its size.
    // KeepGoing is set because this effect runs on, unlike the level popup's panel pulse, which
    // leaves that field at its default.
    auto* pulse = kit::Glow(root, centre, size)->GetEntity().AddComponent<PulseEffectUI>();
    pulse->NewSize = 1.15f;
    pulse->Duration = 0.8f;
    pulse->KeepGoing = true;
}

// Makes an image with no sprite yet, to be filled through the popup's banner fields. Its aspect is
// preserved inside the 230 by 345 box, and it takes no raycasts, so it does not catch taps.
Image* Banner(engine::Entity* root, const char* name, float x) {
    RectTransform* rt = kit::Centre(root, name, {x, 40.0f}, {230.0f, 345.0f});
    auto* image = rt->GetEntity().AddComponent<Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// Builds the widgets and hands them to PopupLevelUI through its fields; texts that depend on the
// level start empty or at "0". Reads build.mapMenu and build.toast, and sets build.levelPopup for
// the builders that run later.
void BuildLevelPopup(MenuBuild& build, engine::Entity* layer) {
    // Shared by the frame, the banners and the close cross, so a change here moves them together.
    // The banners are centred 150 units outside the panel: x = -490 - 150 = -640 on the left,
    // which leaves 35 units between a 230 wide banner and the panel.
    const Vec2 size{980.0f, 660.0f};
    kit::PopupFrame frame = kit::Popup(layer, "Level", {0.0f, -20.0f}, size, palette::kGreen,
                                       "GeneralPopups", "levelPopupPlay");
    engine::Entity* root = frame.root;
    // The ribbon shows the level's name instead of a fixed title.
    if (auto* fixed = frame.title->GetEntity().GetComponent<LocalizedText>()) {
        // Switched off so that the localised "levelPopupPlay" string given to the frame does not
        // compete with the level name for the same text.
        fixed->SetEnabled(false);
    }
    auto* popup = root->AddComponent<PopupLevelUI>();
    popup->_textLevel = frame.title;
    popup->_pulseEffectUI = frame.panel->GetEntity().AddComponent<PulseEffectUI>();
    popup->_pulseEffectUI->NewSize = 1.04f;
    popup->_pulseEffectUI->Duration = 0.15f;
    popup->_playerBanner = Banner(root, "PlayerBanner", -size.x * 0.5f - 150.0f);
    popup->_enemyBanner = Banner(root, "EnemyBanner", size.x * 0.5f + 150.0f);

    RectTransform* starsRect = kit::Centre(root, "Stars", {0.0f, 175.0f}, {400.0f, 150.0f});
    Text* stars = kit::Label(&starsRect->GetEntity(), "Text", "", 66.0f);
    stars->SetLineSpacing(0.85f);
    popup->_textStarsCollected = stars;

    // One 600 wide row split near its middle. The icons are inset 300 from the right and aligned
    // right, so they end at 300; the name starts at 316 and is aligned left. The pair keeps a 16
    // unit gap however many icons are shown.
    RectTransform* skulls = kit::Centre(root, "Difficulty", {0.0f, 62.0f}, {600.0f, 60.0f});
    popup->_textDifficultyIcons = kit::Label(&skulls->GetEntity(), "Icons", "", 48.0f);
    popup->_textDifficultyIcons->GetRectTransform()->Stretch({0.0f, 0.0f}, {300.0f, 0.0f});
    popup->_textDifficultyIcons->SetAlignment(engine::ui::TextAnchor::MiddleRight);
    popup->_textDifficulty = kit::Label(&skulls->GetEntity(), "Name", "", 40.0f, palette::kInk,
                                        true, engine::ui::TextAnchor::MiddleLeft);
    popup->_textDifficulty->GetRectTransform()->Stretch({316.0f, 0.0f}, {0.0f, 0.0f});

    // The rewards board: coins, and crystals on a first win that pays them.
    RectTransform* board = kit::Centre(root, "Rewards", {0.0f, -70.0f}, {560.0f, 150.0f});
    RectTransform* face = kit::Board(board, palette::kWoodDark, palette::kWood, 6.0f);
    RectTransform* caption =
        kit::Rect(&face->GetEntity(), "Caption", {0.5f, 1.0f}, {0.0f, -26.0f}, {500.0f, 44.0f});
    kit::LocalizedLabel(&caption->GetEntity(), "Text", "GeneralPopups", "levelPopupRewards", 30.0f,
                        palette::kGold);
    // One entry per reward row. The name is both the entity's name and what decides, below, which
    // popup field receives the amount.
    struct Reward {
        const char* name;
        const char* icon;
        float x;
    };
    for (const Reward& r : {Reward{"Coins", "regularCurrency", -120.0f},
                            Reward{"Crystals", "specialCurrency", 130.0f}}) {
        RectTransform* row =
            kit::Rect(&face->GetEntity(), r.name, {0.5f, 0.0f}, {r.x, 48.0f}, {230.0f, 70.0f});
        kit::Icon(&row->GetEntity(), "Icon", r.icon, {0.0f, 0.5f}, {34.0f, 0.0f}, {64.0f, 64.0f});
        // The amount sits right on its row, so the crystal row is the text's parent.
        Text* amount = kit::Label(&row->GetEntity(), "Amount", "0", 46.0f, palette::kGold);
        // The icon is 64 wide and centred at 34, so it ends at 66; the amount starts at 76,
        // leaving a gap of 10.
        amount->GetRectTransform()->Stretch({76.0f, 0.0f}, {0.0f, 0.0f});
        amount->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
        // Converted to std::string to compare the characters; `==` on two const char pointers
        // would compare addresses.
        if (std::string(r.name) == "Coins") {
            popup->_textRegularCurrencyAmountReward = amount;
        } else {
            popup->_textSpecialCurrencyAmountReward = amount;
            // The whole row starts hidden, icon included, so a level that pays no crystals shows
            // no empty amount. It has to be activated through the text's parent; setting the text
            // alone does not reveal it.
            row->GetEntity().SetActive(false);
        }
    }

    // Read once: the Play handler keeps a copy of this pointer, so a later change to build.mapMenu
    // does not reach it.
    MapMenuUI* menu = build.mapMenu;
    // Analytics are called first, before the map menu acts on the press and may change what is on
    // screen. With no map menu the press goes no further than the analytics call.
    engine::ui::Button* play =
        kit::LabelButton(root, "Play", {0.5f, 0.5f}, {-200.0f, -240.0f}, {360.0f, 110.0f},
                         palette::kGreen, "GeneralPopups", "levelPopupPlay", [popup, menu] {
                             popup->ButtonPlayLevelClickedAnalytics();
                             if (menu != nullptr) {
                                 menu->ButtonPlayLevelClicked();
                             }
                         });
    play->GetEntity().AddComponent<PulseEffectUI>()->NewSize = 1.0f;
    engine::ui::Button* ad = kit::LabelButton(
        root, "WatchAd", {0.5f, 0.5f}, {200.0f, -240.0f}, {360.0f, 110.0f}, palette::kBlue,
        "GeneralPopups", "levelPopupBoost", [popup] { popup->WatchAdClicked(); });
    kit::Icon(&ad->GetEntity(), "AdIcon", "watchAd", {0.0f, 0.5f}, {52.0f, 0.0f}, {64.0f, 64.0f});
    // Moves the label clear of the icon, which spans 20 to 84 from the button's left edge; the
    // label then starts at 96. If the button has no child called "Label", the layout is left as it
    // was.
    if (engine::Entity* label = ad->GetEntity().FindChild("Label")) {
        label->GetComponent<RectTransform>()->Stretch({96.0f, 6.0f}, {16.0f, 6.0f});
    }
    // Fits the strip under the buttons: they end at -295 and the panel at -350, while this line
    // spans -344 to -300. The text may shrink to 14, lower than elsewhere in these popups, to stay
    // within that height.
    RectTransform* hint = kit::Centre(root, "BoostHint", {0.0f, -322.0f}, {880.0f, 44.0f});
    Text* hintText = kit::LocalizedLabel(&hint->GetEntity(), "Text", "GeneralPopups",
                                         "levelPopupBoostHint", 28.0f, palette::kInk, false);
    hintText->SetResizeTextForBestFit(true);
    hintText->SetResizeTextMinSize(14.0f);
    // Must repeat the centre and size given to kit::Popup above, or the cross leaves the panel's
    // corner.
    CloseCross(build, root, {0.0f, -20.0f}, size);

    // The popup and the map menu point at each other, and both links are made here. The toast is
    // copied as it stands now, so BuildToasts has to come before this for the popup to receive it.
    popup->_mapMenuUI = menu;
    popup->_toast = build.toast;
    build.levelPopup = popup;
    if (menu != nullptr) {
        menu->_popupLevelUI = popup;
    }
}

// An unlock popup showing a picture and a name over its text: the parts
// the faction and unit popups fill in Setup.
struct UnlockParts {
    // The popup's top entity, where the caller adds its own popup component.
    engine::Entity* root;
    // Created without a sprite name; the popup's Setup supplies the picture.
    Image* picture;
    Text* name;
};
// Common layout of the faction and unit popups, stacked downwards without overlap: picture 220 to
// -20, name -35 to -105, body -105 to -175, button -200 to -300. Moving or enlarging one part
// means checking its neighbours.
UnlockParts UnlockPopup(MenuBuild& build, engine::Entity* layer, const std::string& name,
                        const std::string& titleEntry, const std::string& bodyEntry) {
    kit::PopupFrame frame = kit::Popup(layer, name, {0.0f, -20.0f}, {720.0f, 640.0f},
                                       palette::kGold, "GeneralPopups", titleEntry);
    engine::Entity* root = frame.root;
    // Made before the picture and at the same centre, so that it lies behind; at 320 against 240
    // it shows around the edges.
    Glow(root, {0.0f, 100.0f}, 320.0f);
    Image* picture = kit::Icon(root, "Icon", "", {0.5f, 0.5f}, {0.0f, 100.0f}, {240.0f, 240.0f});
    RectTransform* nameRect = kit::Centre(root, "Name", {0.0f, -70.0f}, {600.0f, 70.0f});
    Text* text = kit::Label(&nameRect->GetEntity(), "Text", "", 56.0f, palette::kWood);
    BodyText(root, "Body", {0.0f, -140.0f}, {600.0f, 70.0f}, "GeneralPopups", bodyEntry, 30.0f);
    CloseButton(build, root, -250.0f);
    return {root, picture, text};
}

// The component goes on the popup's root and its pointer into the hub, which is how the hub
// reaches the popup to fill it and open it.
void BuildFactionUnlocked(MenuBuild& build, engine::Entity* layer) {
    const UnlockParts parts =
        UnlockPopup(build, layer, "FactionUnlocked", "factionUnlockedTitle", "factionUnlockedBody");
    auto* popup = parts.root->AddComponent<PopupFactionUnlockedUI>();
    popup->_imageFaction = parts.picture;
    popup->_textFactionName = parts.name;
    build.hub._popupFactionUnlockedUI = popup;
}

// Same arrangement as the faction popup, with the unit's picture and name fields and the hub's own
// slot for it.
void BuildUnitUnlocked(MenuBuild& build, engine::Entity* layer) {
    const UnlockParts parts =
        UnlockPopup(build, layer, "UnitUnlocked", "unitUnlockedTitle", "unitUnlockedBody");
    auto* popup = parts.root->AddComponent<PopupUnitUnlockedUI>();
    popup->_imageUnit = parts.picture;
    popup->_textUnitName = parts.name;
    build.hub._popupUnitUnlockedUI = popup;
}

// Nothing here varies from one showing to the next, so there is no popup component: picture and
// text are fixed at build time and the hub keeps the root entity itself.
engine::Entity* BuildArenaUnlocked(MenuBuild& build, engine::Entity* layer) {
    kit::PopupFrame frame = kit::Popup(layer, "ArenaUnlocked", {0.0f, -20.0f}, {720.0f, 640.0f},
                                       palette::kGold, "GeneralPopups", "arenaUnlockedTitle");
    engine::Entity* root = frame.root;
    Glow(root, {0.0f, 90.0f}, 320.0f);
    kit::Icon(root, "Icon", "helmet", {0.5f, 0.5f}, {0.0f, 90.0f}, {230.0f, 230.0f});
    BodyText(root, "Body", {0.0f, -110.0f}, {600.0f, 110.0f}, "GeneralPopups", "arenaUnlockedBody",
             32.0f);
    CloseButton(build, root, -250.0f);
    // Placed on the root so that it is enabled along with the popup, and the sound goes with its
    // opening.
    root->AddComponent<SoundOnEnable>()->_sound = AudioManager::SoundUI::Sound::AdPopupWatched;
    build.hub._popupArenaUnlocked = root;
    return root;
}

// Also fixed content, held by the hub as a plain entity. It has a cross in place of the closing
// button, because the foot is taken by the button that leads to the store.
engine::Entity* BuildPreRegister(MenuBuild& build, engine::Entity* layer) {
    const Vec2 size{820.0f, 600.0f};
    kit::PopupFrame frame = kit::Popup(layer, "PreRegister", {0.0f, -20.0f}, size, palette::kBlue,
                                       "GeneralPopups", "preRegisterTitle");
    engine::Entity* root = frame.root;
    Glow(root, {0.0f, 100.0f}, 260.0f);
    kit::Icon(root, "Icon", "store", {0.5f, 0.5f}, {0.0f, 100.0f}, {170.0f, 170.0f});
    BodyText(root, "Body", {0.0f, -70.0f}, {700.0f, 130.0f}, "GeneralPopups", "preRegisterBody",
             32.0f);
    GameManagerUI* hub = &build.hub;
    kit::LabelButton(root, "Store", {0.5f, 0.5f}, {0.0f, -220.0f}, {420.0f, 100.0f},
                     palette::kGreen, "GeneralPopups", "preRegister",
                     [hub] { hub->ButtonPreRegister(); });
    CloseCross(build, root, {0.0f, -20.0f}, size);
    build.hub._preRegisterPopup = root;
    return root;
}

// Two components share the root: SettingsUI for sound, vibration and the tutorial, OptOutUI for
// consent and data deletion. The button handlers capture them as pointers, so they live and go
// with the same popup as the buttons.
engine::Entity* BuildSettings(MenuBuild& build, engine::Entity* layer) {
    const Vec2 size{1040.0f, 780.0f};
    kit::PopupFrame frame = kit::Popup(layer, "Settings", {0.0f, -30.0f}, size, palette::kWood,
                                       "GeneralPopups", "settingsTitle");
    engine::Entity* root = frame.root;
    auto* settings = root->AddComponent<SettingsUI>();
    auto* optOut = root->AddComponent<OptOutUI>();
    engine::ui::UiSpriteSet* sprites = build.sprites;

    // Captures by reference, which is fine because it is called only while this function runs. The
    // entry doubles as the entity's name, as in "Caption_sound".
    auto caption = [&](engine::Entity* parent, const char* entry, Vec2 centre, float width) {
        RectTransform* rect =
            kit::Centre(parent, std::string("Caption_") + entry, centre, {width, 44.0f});
        Text* text = kit::LocalizedLabel(&rect->GetEntity(), "Text", "General", entry, 28.0f,
                                         palette::kInk, true);
        text->SetResizeTextForBestFit(true);
        text->SetResizeTextMinSize(16.0f);
    };
    // Expects a button from kit::IconButton, with a child called "Icon" that carries an Image; the
    // result is used without a test.
    auto iconOf = [](engine::ui::Button* b) {
        return b->GetEntity().FindChild("Icon")->GetComponent<Image>();
    };

    // Sound and vibration switches, and the tutorial again.
    engine::ui::Button* sound =
        kit::IconButton(root, "Sound", {0.5f, 0.5f}, {-360.0f, 190.0f}, 130.0f, palette::kGreen,
                        "soundOn", [settings] { settings->ToggleSoundClicked(); });
    caption(root, "sound", {-360.0f, 95.0f}, 200.0f);
    engine::ui::Button* vibration =
        kit::IconButton(root, "Vibration", {0.5f, 0.5f}, {-160.0f, 190.0f}, 130.0f, palette::kGreen,
                        "vibrationOn", [settings] { settings->ToggleVibrationClicked(); });
    caption(root, "vibration", {-160.0f, 95.0f}, 200.0f);
    settings->_imageToggleSound = iconOf(sound);
    settings->_imageToggleVibration = iconOf(vibration);
    // SettingsUI receives both pictures of each switch, looked up once here. With no sprite set
    // the four fields keep their defaults.
    if (sprites != nullptr) {
        settings->_soundEnabledIcon = sprites->Find("soundOn");
        settings->_soundDisabledIcon = sprites->Find("soundOff");
        settings->_vibrationEnabledIcon = sprites->Find("vibrationOn");
        settings->_vibrationDisabledIcon = sprites->Find("vibrationOff");
    }
    engine::ui::Button* tutorial = kit::LabelButton(
        root, "Tutorial", {0.5f, 0.5f}, {230.0f, 190.0f}, {420.0f, 110.0f}, palette::kOrange,
        "General", "replayTutorial", [settings] { settings->PlayTutorialClicked(); });
    kit::Icon(&tutorial->GetEntity(), "Icon", "tutorial", {0.0f, 0.5f}, {50.0f, 0.0f},
              {60.0f, 60.0f});
    // The icon spans 20 to 80 from the button's left edge, so the label is moved to start at 90.
    if (engine::Entity* label = tutorial->GetEntity().FindChild("Label")) {
        label->GetComponent<RectTransform>()->Stretch({90.0f, 6.0f}, {16.0f, 6.0f});
    }

    // Consent: a check box with its line, and the deletion request.
    engine::ui::Button* analytics =
        kit::Button(kit::Centre(root, "Analytics", {-420.0f, 10.0f}, {86.0f, 86.0f}),
                    palette::kCream, [optOut] { optOut->ToggleAnalyticsClicked(); });
    // The tick is a separate child, so OptOutUI can show or hide it while the box around it stays
    // visible and can still be pressed.
    engine::Entity* check =
        &kit::Icon(&analytics->GetEntity(), "Check", "check", {0.5f, 0.5f}, {}, {70.0f, 70.0f})
             ->GetEntity();
    optOut->_analyticsEnabledIcon = check;
    RectTransform* consent = kit::Centre(root, "AnalyticsLine", {-60.0f, 10.0f}, {580.0f, 80.0f});
    Text* consentText = kit::LocalizedLabel(&consent->GetEntity(), "Text", "General", "analytics",
                                            30.0f, palette::kInk, false);
    consentText->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    consentText->SetResizeTextForBestFit(true);
    consentText->SetResizeTextMinSize(16.0f);
    kit::LabelButton(root, "DeleteData", {0.5f, 0.5f}, {350.0f, 10.0f}, {260.0f, 76.0f},
                     palette::kRed, "General", "deleteData",
                     [optOut] { optOut->RequestDataDeletionClicked(); });

    // A button per language, in the language's own name.
    caption(root, "language", {-390.0f, -110.0f}, 220.0f);
    GameManagerUI* hub = &build.hub;
    // Without the localization service the caption stands alone and no language buttons are made.
    if (const auto* localization = build.world.GetService<engine::Localization>()) {
        const auto& locales = localization->Locales();
        const float step = 190.0f;
        const float left = -180.0f;
        RectTransform* row = kit::Fill(root, "Language");
        // Four buttons to a row, 190 apart, with rows 96 apart going down. Language i = 5 has
        // column 1 and row 1, so x = -180 + 190 = 10 and y = -110 - 96 = -206.
        for (std::size_t i = 0; i < locales.size(); ++i) {
            // Copied out of the list, because the click handler and the ring component keep the
            // code after this loop is over.
            const std::string code = locales[i].code;
            RectTransform* rect = kit::Centre(&row->GetEntity(), code,
                                              {left + step * static_cast<float>(i % 4),
                                               -110.0f - 96.0f * static_cast<float>(i / 4)},
                                              {176.0f, 80.0f});
            kit::Button(rect, palette::kBlue, [hub, code] { hub->ChangeLanguageClicked(code); });
            RectTransform* ring = kit::Fill(&rect->GetEntity(), "Selected");
            // Negative insets make the ring larger than its button by 6 on each side: 188 by 92
            // around 176 by 80. That is just under the 190 and 96 spacing, so rings of
            // neighbouring buttons do not touch.
            ring->Stretch({-6.0f, -6.0f}, {-6.0f, -6.0f});
            kit::Panel(ring, palette::kGold,
                       sprites != nullptr ? sprites->Find(engine::ui::UiSpriteSet::kPanelOutline)
                                          : nullptr);
            // Goes on the button and not on the ring, since it has to stay active while the ring
            // is hidden. Each button gets its own, so a language change turns one ring off and
            // another on without a shared list.
            auto* mark = rect->GetEntity().AddComponent<SelectedLanguageRing>();
            mark->Code = code;
            mark->Ring = &ring->GetEntity();
            Text* name = kit::Label(&rect->GetEntity(), "Label", locales[i].name, 30.0f);
            name->GetRectTransform()->Stretch({10.0f, 4.0f}, {10.0f, 4.0f});
            name->SetResizeTextForBestFit(true);
            name->SetResizeTextMinSize(16.0f);
        }
    }

    // The legal pages.
    const auto* deployment = build.world.GetService<engine::DeploymentConfig>();
    // `entry` is the label's key in the "General" table, while `key` is looked up in the
    // deployment configuration.
    struct Link {
        const char* name;
        const char* entry;
        const char* key;
        float x;
    };
    for (const Link& l : {Link{"Privacy", "privacyPolicy", "privacyPolicyUrl", -200.0f},
                          Link{"Terms", "userAgreement", "userAgreementUrl", 200.0f}}) {
        // Read once at build time and copied into the handler. Without the configuration service
        // the string is empty, and the button is still built.
        const std::string url = deployment != nullptr ? deployment->String(l.key) : "";
        kit::LabelButton(root, l.name, {0.5f, 0.5f}, {l.x, -320.0f}, {340.0f, 70.0f},
                         palette::kSlate, "General", l.entry,
                         [hub, url] { hub->ButtonOpenURL(url); });
    }
    // The centre differs from the other popups' here, -30 instead of -20, and must match the one
    // passed to kit::Popup above.
    CloseCross(build, root, {0.0f, -30.0f}, size);
    return root;
}

}  // namespace

// Run before BuildPopups, which copies build.toast into the level popup. The toasts have their own
// canvas with a higher order than the popups' (40 against 30), so a message stays readable while a
// popup is open.
void BuildToasts(MenuBuild& build) {
    engine::Entity* canvas = kit::Canvas(build.world, "Toast", kToastOrder);
    auto make = [&](const char* name, const char* table, const char* entry) {
        engine::Entity* e = kit::Toast(canvas, name, {0.5f, 0.0f}, {0.0f, 170.0f});
        auto* toast = e->GetComponent<ToastUI>();
        // The message is looked up once, in the language selected while the menu is being built.
        // Without the service the toast keeps the text it was created with.
        if (auto* localization = build.world.GetService<engine::Localization>()) {
            toast->SetErrorMessage(localization->GetString(table, entry));
        }
        return e;
    };
    // The network error toast is kept as its component, for other builders to pass on; the exit
    // toast goes to the hub as an entity.
    build.toast = make("Error", "GeneralPopups", "toastNetworkError")->GetComponent<ToastUI>();
    build.hub._toastExitGame = make("Exit", "General", "tapAgainToExit");
}

// All the popups share this one canvas, so a single backdrop serves whichever is open.
void BuildPopups(MenuBuild& build) {
    engine::Entity* layer = kit::Canvas(build.world, "Popup", kPopupOrder);
    // Created first, so that it lies under the popups added to the same layer after it.
    RectTransform* blur = kit::Fill(layer, "Blur");
    blur->GetEntity().AddComponent<engine::ui::BlurBackdrop>();
    // Starts hidden, and the hub gets the pointer to switch it. Left active, it would cover the
    // menu with no popup open.
    blur->GetEntity().SetActive(false);
    build.hub._blur = &blur->GetEntity();
    BuildLevelPopup(build, layer);
    BuildFactionUnlocked(build, layer);
    BuildUnitUnlocked(build, layer);
    BuildArenaUnlocked(build, layer);
    BuildArenaLevelPopup(build, layer);
    BuildPreRegister(build, layer);
    BuildSettings(build, layer);
}

}  // namespace game::main_menu
