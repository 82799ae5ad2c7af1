// The settings panel: each toggle flips the stored setting and its icon
// together, the icons show the stored state whenever the panel opens, and
// the tutorial button loads the tutorial scene.
#include "menus/settings_ui.h"

#include "core/constants.h"
#include "menus/screen_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::Image;

// Builds the panel around the fixture's real settings store and audio manager, so a click can be
// checked in what is stored and in which icon is drawn.
class SettingsTest : public menus_test::ScreenFixture {
protected:
    SettingsTest() {
        panelEntity = World().CreateEntity("Settings");
        panelEntity->AddComponent<engine::ui::RectTransform>();
        // The panel is switched off before SettingsUI joins it, so the image and icon references
        // below are all set before a test first opens it.
        panelEntity->SetActive(false);
        panel = panelEntity->AddComponent<SettingsUI>();
        panel->_imageToggleSound = menus_test::Widget<Image>(World(), panelEntity, "Sound");
        panel->_imageToggleVibration = menus_test::Widget<Image>(World(), panelEntity, "Vibration");
        panel->_soundEnabledIcon = Sprite("SoundOn");
        panel->_soundDisabledIcon = Sprite("SoundOff");
        panel->_vibrationEnabledIcon = Sprite("VibrationOn");
        panel->_vibrationDisabledIcon = Sprite("VibrationOff");
    }

    // An image with no sprite gives "", which matches none of the icon names, so an icon that was
    // never set fails the comparison.
    std::string SoundIcon() const { return SpriteName(panel->_imageToggleSound.Get()); }
    std::string VibrationIcon() const { return SpriteName(panel->_imageToggleVibration.Get()); }

    engine::Entity* panelEntity = nullptr;
    SettingsUI* panel = nullptr;
};

// One stored state and the icons it must give: sound 0 with vibration 1 expects "SoundOff" beside
// "VibrationOn".
struct StoredCase {
    const char* name;
    int sound;
    int vibration;
    const char* soundIcon;
    const char* vibrationIcon;
};

class SettingsOpening : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SettingsOpening, IconsShowTheStoredSettings) {
    ASSERT_TRUE(settings->SetInt(Constants::SoundEnabled, GetParam().sound).ok);
    ASSERT_TRUE(settings->SetInt(Constants::VibrationEnabled, GetParam().vibration).ok);
    panelEntity->SetActive(true);
    EXPECT_EQ(SoundIcon(), GetParam().soundIcon);
    EXPECT_EQ(VibrationIcon(), GetParam().vibrationIcon);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsOpening,
                         ::testing::Values(StoredCase{"BothOn", 1, 1, "SoundOn", "VibrationOn"},
                                           StoredCase{"SoundOff", 0, 1, "SoundOff", "VibrationOn"},
                                           StoredCase{"VibrationOff", 1, 0, "SoundOn",
                                                      "VibrationOff"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, IconsAreRefreshedEachTimeThePanelOpens) {
    panelEntity->SetActive(true);
    panelEntity->SetActive(false);
    // Changed elsewhere (the pause screen of a battle) while the panel was closed.
    ASSERT_TRUE(settings->SetInt(Constants::SoundEnabled, 0).ok);
    // The second opening has to read the store again; icons kept from the first one would still
    // show the sound as on.
    panelEntity->SetActive(true);
    EXPECT_EQ(SoundIcon(), "SoundOff");
}

TEST_F(SettingsTest, SoundToggleFlipsTheSettingAndTheIcon) {
    panelEntity->SetActive(true);
    panel->ToggleSoundClicked();
    // The fallback is the opposite of the expected value, here and after the second click, so a
    // key that was never written cannot pass.
    EXPECT_EQ(settings->GetInt(Constants::SoundEnabled, 1), 0);
    EXPECT_FALSE(audioManager->IsSoundEnabled());
    EXPECT_EQ(SoundIcon(), "SoundOff");
    EXPECT_EQ(VibrationIcon(), "VibrationOn");

    panel->ToggleSoundClicked();
    EXPECT_EQ(settings->GetInt(Constants::SoundEnabled, 0), 1);
    EXPECT_EQ(SoundIcon(), "SoundOn");
}

TEST_F(SettingsTest, VibrationToggleFlipsTheSettingAndTheIcon) {
    panelEntity->SetActive(true);
    panel->ToggleVibrationClicked();
    EXPECT_EQ(settings->GetInt(Constants::VibrationEnabled, 1), 0);
    EXPECT_EQ(VibrationIcon(), "VibrationOff");
    EXPECT_EQ(SoundIcon(), "SoundOn");

    panel->ToggleVibrationClicked();
    EXPECT_EQ(settings->GetInt(Constants::VibrationEnabled, 0), 1);
    EXPECT_EQ(VibrationIcon(), "VibrationOn");
}

TEST_F(SettingsTest, TutorialButtonLoadsTheTutorial) {
    // An empty scene is enough, because only the active index is checked, and that after a step in
    // which the load can happen.
    World().Scenes().Register(GameManager::kTutorialScene, "Tutorial", [](engine::World&) {});
    panelEntity->SetActive(true);
    panel->PlayTutorialClicked();
    Step();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kTutorialScene);
}

}  // namespace
