// The battle HUD's widgets built as the battle scene builds them (one
// construction scope, scene wiring set before Awake) over a real level of
// the real catalogue, with the UI and its sprite set installed. Every unit
// and product icon and both button backgrounds are plain named sprites, so
// a test can read which one a widget shows.
#pragma once

#include "battle/level_fixture.h"
#include "battle_ui/button_unit_ui.h"
#include "battle_ui/cooldown_effect_ui.h"
#include "battle_ui/level_placeable_item_ui.h"
#include "battle_ui/level_score_ui.h"
#include "battle_ui/level_special_attack_button_ui.h"
#include "core/faction_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "presentation/ui_effects.h"

#include <gtest/gtest.h>

#include <string>

namespace battle_ui_test {

// Supplies the HUD tests with widgets wired by hand and with helpers that read back what they
// show. The constructor installs input and UI, fills the sprite set and creates the HUD root; the
// Make functions then hang finished widgets under that root. Each opens a construction scope, adds
// the components and sets their references before the scope closes on return. A test selects and
// builds its level first where a widget needs one, and calls the widget's Setup itself. The
// colours here are the values the unit button tests expect.
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kUnusableButton{1.0f, 1.0f, 1.0f, 0.5f};
inline constexpr engine::Color kUnusableUnit{0.55f, 0.55f, 0.55f, 1.0f};
inline constexpr engine::Color kDarkOverlay{0.0f, 0.0f, 0.0f, 0.3921569f};
// The green tint marks a cooldown shortened by the level-start boost; the dark one stands for an
// ordinary cooldown.
inline constexpr engine::Color kBoostOverlay{0.0f, 0.7924528f, 0.08559268f, 0.45f};

class HudFixture : public battle_test::LevelFixture {
protected:
    // Runs after LevelFixture's constructor and before SetUp, so catalogue and game must exist by
    // then, and the sprites are in place before a derived fixture builds its level.
    HudFixture() {
        engine::Input::Install(World());
        ui = &engine::ui::UiSystem::Install(World());
        engine::ui::UiSpriteSet& sprites = ui->Sprites();
        // The returned pointers are kept while many more sprites are added, so Add must hand out
        // addresses that stay valid.
        defaultSprite = sprites.Add(engine::ui::UiSprite{.name = "ButtonDefault"});
        selectedSprite = sprites.Add(engine::ui::UiSprite{.name = "ButtonSelected"});
        for (const FactionData* faction : catalogue->Factions) {
            for (const UnitData* unit : faction->Units()) {
                // The sprite's name is the unit's icon string, which is what the tests compare
                // with the name of the sprite shown.
                sprites.Add(engine::ui::UiSprite{.name = unit->UI().Icon()});
            }
        }
        for (const PlaceableItemData* item : game->PlaceableItems) {
            sprites.Add(engine::ui::UiSprite{.name = item->Icon()});
        }
        for (const SpecialAttackData* attack : game->SpecialAttacks) {
            sprites.Add(engine::ui::UiSprite{.name = attack->Icon()});
        }
        hud = World().CreateEntity("HUD");
    }

    // A unit button: background image, button, a pulse, the overlay, the
    // unit's picture, its level text and the boost icon.
    ButtonUnitUI* MakeUnitButton() {
        // Lives until the function returns, so the components wake only once the fields below are
        // set. Wiring added after the scope would come too late for Awake.
        engine::World::ConstructionScope scope(World());
        engine::Entity* e = Button("UnitButton");
        // Sits on the button's own entity, so a finished countdown makes the whole button grow.
        auto* pulse = e->AddComponent<PulseEffectUI>();
        pulse->NewSize = 1.2f;
        // No time is set here: a unit button takes it from its unit, for example 6 s, or 3 s under
        // the boost.
        auto* cooldown = e->AddComponent<CooldownEffectUI>();
        auto* widget = e->AddComponent<ButtonUnitUI>();
        widget->_unitImage = Child<engine::ui::Image>(e, "UnitImage");
        cooldown->_imageCooldownEffect = Overlay(e);
        // Not assigned to a field, as the widget finds its level text by itself. A second text
        // under the button could confuse that search.
        Child<engine::ui::Text>(e, "LevelText");
        // Holds the entity and not the image, because the icon is shown and hidden by switching
        // the entity on and off.
        widget->_levelStartBoostIcon = &Child<engine::ui::Image>(e, "BoostIcon")->GetEntity();
        widget->_pulseEffectCountdownFinished = pulse;
        return widget;
    }

    // An item button without an overlay: items have no cooldown.
    LevelPlaceableItemUI* MakeItemButton(PlaceableItemData& item) {
        engine::World::ConstructionScope scope(World());
        engine::Entity* e = Button("ItemButton");
        auto* widget = e->AddComponent<LevelPlaceableItemUI>();
        // Points at the caller's item, so a later change of its stock reaches the widget's data.
        widget->_placeableItemData = &item;
        widget->_icon = Child<engine::ui::Image>(e, "Icon");
        // The pulse is put on the text's entity, so the amount grows alone, towards 1.2, and the
        // button keeps its size.
        Child<engine::ui::Text>(e, "Amount")->GetEntity().AddComponent<PulseEffectUI>()->NewSize =
            1.2f;
        return widget;
    }

    // A special attack button with its scene cooldown.
    LevelSpecialAttackButtonUI* MakeSpecialAttackButton(SpecialAttackData& attack,
                                                        float cooldownTime) {
        engine::World::ConstructionScope scope(World());
        engine::Entity* e = Button("SpecialAttackButton");
        auto* cooldown = e->AddComponent<CooldownEffectUI>();
        // Here the time belongs to the button, so each test can choose its own.
        cooldown->_cooldownTime = cooldownTime;
        auto* widget = e->AddComponent<LevelSpecialAttackButtonUI>();
        widget->_specialAttackData = &attack;
        widget->_icon = Child<engine::ui::Image>(e, "Icon");
        cooldown->_imageCooldownEffect = Overlay(e);
        Child<engine::ui::Text>(e, "Amount")->GetEntity().AddComponent<PulseEffectUI>()->NewSize =
            1.2f;
        return widget;
    }

    // Wires both sides alike: a bar, a count text and a pulse on that text's entity, so a count
    // can pulse without moving the other one.
    LevelScoreUI* MakeScore() {
        engine::World::ConstructionScope scope(World());
        engine::Entity* e = World().CreateEntity("Score", hud);
        auto* score = e->AddComponent<LevelScoreUI>();
        score->_scoreToWinText = Child<engine::ui::Text>(e, "ScoreToWin");
        score->_playerScorebarForegroundImage = Bar(e, "PlayerBar");
        engine::ui::Text* player = Child<engine::ui::Text>(e, "PlayerCount");
        score->_playerUnitsCrossedText = player;
        score->_playerTextPulseEffectUI = player->GetEntity().AddComponent<PulseEffectUI>();
        score->_enemyScorebarForegroundImage = Bar(e, "EnemyBar");
        engine::ui::Text* enemy = Child<engine::ui::Text>(e, "EnemyCount");
        score->_enemyUnitsCrossedText = enemy;
        score->_enemyTextPulseEffectUI = enemy->GetEntity().AddComponent<PulseEffectUI>();
        score->_playerTextPulseEffectUI->NewSize = 1.2f;
        score->_enemyTextPulseEffectUI->NewSize = 1.2f;
        return score;
    }

    // Returns the catalogue's own unit, so tests set its status and level in place. The first
    // match in faction order wins. An unknown name marks the test as failed but still returns a
    // valid unit, so the test runs on without a null reference.
    UnitData& UnitNamed(const std::string& name) {
        for (FactionData* faction : catalogue->Factions) {
            for (UnitData* unit : faction->Units()) {
                if (unit->Name() == name) {
                    return *unit;
                }
            }
        }
        ADD_FAILURE() << "no unit " << name;
        return *Faction(0).Units()[0];
    }

    // Looks only at the widget's own entity, where Button puts the background; icon and overlay
    // are images on child entities and are not found.
    static engine::ui::Image* Background(const engine::Component& widget) {
        return widget.GetComponent<engine::ui::Image>();
    }
    // A missing image or sprite gives an empty name, so a comparison fails with a message and does
    // not crash.
    static std::string SpriteName(const engine::ui::Image* image) {
        return image != nullptr && image->Sprite() != nullptr ? image->Sprite()->name : "";
    }
    // The local scale leaves out the parents, so a pulse on the button does not show up as one on
    // its text.
    static float Scale(const engine::Component& c) { return c.GetTransform().LocalScale().x; }

    // These four are set once in the constructor and are not deleted here.
    engine::ui::UiSystem* ui = nullptr;
    const engine::ui::UiSprite* defaultSprite = nullptr;
    const engine::ui::UiSprite* selectedSprite = nullptr;
    engine::Entity* hud = nullptr;

private:
    // The common base of the three button kinds. The background is also the button's target
    // graphic, so both work on the same image.
    engine::Entity* Button(const char* name) {
        engine::Entity* e = World().CreateEntity(name, hud);
        auto* background = e->AddComponent<engine::ui::Image>();
        e->AddComponent<engine::ui::Button>()->SetTargetGraphic(background);
        return e;
    }
    // Called while the caller's scope is open, so the new component does not wake before the
    // widget is wired.
    template <typename T>
    T* Child(engine::Entity* parent, const char* name) {
        return World().CreateEntity(name, parent)->AddComponent<T>();
    }
    // Filled horizontally, so the fill amount shows as the length of the bar.
    engine::ui::Image* Bar(engine::Entity* parent, const char* name) {
        auto* image = Child<engine::ui::Image>(parent, name);
        image->SetType(engine::ui::Image::Type::Filled);
        image->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
        return image;
    }
    // The radial overlay, full in the scene as designed.
    engine::ui::Image* Overlay(engine::Entity* parent) {
        // Only the type is set; the fill method stays at the image's default, unlike in Bar.
        auto* image = Child<engine::ui::Image>(parent, "CooldownOverlay");
        image->SetType(engine::ui::Image::Type::Filled);
        return image;
    }
};

}  // namespace battle_ui_test
