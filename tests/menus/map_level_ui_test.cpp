// City markers on the real catalogue's levels: a locked level is brown,
// silent and not pressable; an open level never won is green with its
// attack icon pulsing; a won level shows its stars in the marker's
// two-line layout. The look is recomputed on each opening, and only open
// markers darken under the finger.
#include "menus/map_level_ui.h"

#include "campaign_fixture.h"
#include "platform/ui/button.h"
#include "presentation/ui_effects.h"

#include <algorithm>

namespace menus_test {
namespace {

using engine::Color;
using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;

// Scene colours of a marker, apart from its defaults.
constexpr Color kSceneSign{0.9f, 0.9f, 0.2f, 1.0f};

const std::string kFilled = "<sprite name=\"starFilled\">";
const std::string kUnfilled = "<sprite name=\"starUnfilled\">";

void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

class MarkerTest : public CampaignFixture {
protected:
    // A marker as a map panel wires it, inactive until the map opens.
    void Build(FactionLevelData* level, bool attackIconShown) {
        engine::World::ConstructionScope scope(World());
        root = Element("Marker");
        root->SetActive(false);
        button = root->AddComponent<engine::ui::Button>();
        marker = root->AddComponent<MapLevelUI>();
        marker->_levelData = level;
        marker->_citySign = sign = Widget<Image>("CitySign", root);
        sign->SetColor(kSceneSign);
        marker->_textLevelName = name = Widget<Text>("Name", root);
        marker->_textStarsCollected = stars = Widget<Text>("Stars", root);
        stars->SetText("scene stars");
        icon = Element("AttackIcon", root);
        icon->SetActive(attackIconShown);
        pulse = icon->AddComponent<PulseEffectUI>();
        pulse->NewSize = 1.3f;
        pulse->Duration = 0.4f;
        pulse->KeepGoing = true;
        marker->_attackIcon = icon;
    }

    void Open() { root->SetActive(true); }
    void Close() { root->SetActive(false); }

    // The largest scale the attack icon reaches over the next half second.
    float IconPeak() {
        float peak = 0.0f;
        for (int i = 0; i < 30; ++i) {
            Step();
            peak = std::max(peak, icon->GetTransform().LocalScale().x);
        }
        return peak;
    }

    void Press() {
        engine::ui::PointerEventData data;
        marker->OnPointerDown(data);
    }
    void Release() {
        engine::ui::PointerEventData data;
        marker->OnPointerUp(data);
    }

    Entity* root = nullptr;
    engine::ui::Button* button = nullptr;
    MapLevelUI* marker = nullptr;
    Image* sign = nullptr;
    Text* name = nullptr;
    Text* stars = nullptr;
    Entity* icon = nullptr;
    PulseEffectUI* pulse = nullptr;
};

TEST_F(MarkerTest, ShowsHowTheLevelStands) {
    const Color locked{135.0f / 255.0f, 80.0f / 255.0f, 32.0f / 255.0f, 1.0f};
    const Color open{52.0f / 255.0f, 166.0f / 255.0f, 17.0f / 255.0f, 1.0f};
    struct Case {
        const char* name;
        bool unlocked;
        int stars;
        bool iconBefore;
        std::string text;
        bool iconAfter;
        bool pulsing;
    };
    const Case cases[] = {
        // Locked: the icon stays as the scene set it, but never pulses.
        {"locked, icon shown", false, 0, true, "", true, false},
        {"locked, icon hidden", false, 0, false, "", false, false},
        {"open, never won", true, 0, false, "", true, true},
        {"one star", true, 1, true, kFilled + kUnfilled + "\n" + kUnfilled, false, false},
        {"two stars", true, 2, true, kFilled + kUnfilled + "\n" + kFilled, false, false},
        {"three stars", true, 3, true, kFilled + kFilled + "\n" + kFilled, false, false},
        // A count the table does not know keeps the scene's text.
        {"four stars", true, 4, true, "scene stars", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FactionLevelData& level = Level(0, 4);
        level.Unlocked = c.unlocked;
        level.StarsCollected = c.stars;
        Build(&level, c.iconBefore);
        Open();
        EXPECT_EQ(name->GetText(), "Humans 5");
        EXPECT_EQ(stars->GetText(), c.text);
        EXPECT_EQ(button->Interactable(), c.unlocked);
        ExpectColorNear(sign->GetColor(), c.unlocked ? open : locked);
        EXPECT_EQ(icon->ActiveSelf(), c.iconAfter);
        EXPECT_EQ(pulse->Enabled(), c.pulsing);
        const float peak = IconPeak();
        if (c.pulsing) {
            EXPECT_GT(peak, 1.1f);
        } else if (c.iconAfter) {
            EXPECT_FLOAT_EQ(peak, 1.0f);
        }
        World().Destroy(root);
        Step();
    }
}

TEST_F(MarkerTest, AWinSwapsThePulsingAttackIconForStarsAtTheNextOpening) {
    FactionLevelData& level = Level(0, 0);
    ASSERT_TRUE(level.Unlocked);
    level.StarsCollected = 0;
    Build(&level, false);
    Open();
    ASSERT_TRUE(icon->ActiveSelf());
    ASSERT_GT(IconPeak(), 1.1f);
    ASSERT_EQ(stars->GetText(), "");
    Close();

    level.StarsCollected = 2;
    Open();
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_FALSE(pulse->Enabled());
    EXPECT_EQ(stars->GetText(), kFilled + kUnfilled + "\n" + kFilled);
}

TEST_F(MarkerTest, OnlyAnOpenMarkerDarkensWhileHeldAndReturnsToItsOpenColour) {
    const Color sceneOpen{0.1f, 0.8f, 0.3f, 1.0f};
    FactionLevelData& level = Level(0, 1);
    level.Unlocked = true;
    Build(&level, false);
    marker->_citySignUnlocked = sceneOpen;
    Open();
    Press();
    ExpectColorNear(sign->GetColor(), MapLevelUI::kCitySignPressed);
    ExpectColorNear(sign->GetColor(), {0.1612058f, 0.5188679f, 0.05139729f, 1.0f});
    Release();
    EXPECT_EQ(sign->GetColor(), sceneOpen);
    World().Destroy(root);
    Step();

    level.Unlocked = false;
    Build(&level, false);
    Open();
    const Color lockedLook = sign->GetColor();
    Press();
    EXPECT_EQ(sign->GetColor(), lockedLook);
    Release();
    EXPECT_EQ(sign->GetColor(), lockedLook);
}

}  // namespace
}  // namespace menus_test
