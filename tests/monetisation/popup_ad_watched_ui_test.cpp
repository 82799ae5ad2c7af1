// The popup confirming a watched ad: the reward's icon for each kind of
// reward (a bad index leaves the icon alone), its amount, and a chime a
// quarter second of real time after it opens, also at time scale 0.
#include "monetisation/popup_ad_watched_ui.h"

#include "platform/ui/text.h"
#include "popup_fixture.h"

namespace {

using Type = AdManager::RewardType;

// Builds one popup on an inactive entity and judges it by what it leaves behind: the icon's
// sprite, the amount's text and the plays recorded by the audio backend. The icon test calls
// SetupUI() on the closed popup, while the chime tests activate the root and let the world run.
// Chimes() counts over the whole recording, so its result grows from one opening to the next
// within a test.
class AdWatchedTest : public PopupFixture {
protected:
    AdWatchedTest() {
        engine::World::ConstructionScope scope(World());
        root = World().CreateEntity("PopupAdWatched");
        // Closed before the component goes on, so the opening the chime is timed from is the
        // test's own SetActive(true).
        root->SetActive(false);
        popup = root->AddComponent<PopupAdWatchedUI>();
        popup->_imageRewardIcon = icon = MakeImage(root, "Icon");
        engine::Entity* label = World().CreateEntity("Amount", root);
        label->AddComponent<engine::ui::RectTransform>();
        popup->_textRewardAmount = amount = label->AddComponent<engine::ui::Text>();
        popup->_regularCurrency = Sprite("regularCurrency");
        popup->_specialCurrency = Sprite("specialCurrency");
        icon->SetSprite(Sprite("before"));
    }

    int Chimes() const {
        int n = 0;
        for (const auto& play : backend->Plays()) {
            n += play.clip == "ui/ad_popup_watched" ? 1 : 0;
        }
        return n;
    }

    engine::Entity* root = nullptr;
    PopupAdWatchedUI* popup = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* amount = nullptr;
};

TEST_F(AdWatchedTest, ShowsTheIconOfEachKindOfRewardAndItsAmount) {
    struct Case {
        Type type;
        int index;
        int amount;
        std::string icon;
    };
    const Case cases[] = {
        {Type::SpecialAttack, 1, 2, "icons/products/Cannon"},
        {Type::PlaceableItem, 2, 3, "icons/products/Barricade"},
        {Type::Currency, 0, 150, "regularCurrency"},
        {Type::Currency, 1, 5, "specialCurrency"},
        {Type::LevelStartBoost, 0, 1, "before"},
        // No such entries: the icon stays, the amount is still written.
        {Type::SpecialAttack, 3, 4, "before"},
        {Type::PlaceableItem, -1, 6, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.index));
        // Put back for each row: "before" then proves that SetupUI() left the icon alone. Without
        // it the LevelStartBoost row would still show "specialCurrency" from the row above.
        icon->SetSprite(Sprite("before"));
        popup->SetupUI(AdManager::Reward(c.type, c.index, c.amount));
        EXPECT_EQ(SpriteName(icon), c.icon);
        EXPECT_EQ(amount->GetText(), std::to_string(c.amount));
    }
}

TEST_F(AdWatchedTest, ChimesAQuarterSecondAfterOpeningEvenWithTimeStopped) {
    World().GetTime().SetTimeScale(0.0f);
    // The second opening shows that the delay starts afresh: the count goes from 0 to 1, then from
    // 1 to 2.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const double opened = World().GetTime().RealtimeSinceStartup();
        root->SetActive(true);
        RunSeconds(0.2);
        EXPECT_EQ(Chimes(), opening - 1);
        RunSeconds(0.1);
        // Fatal on failure, because back() on an empty list of plays is undefined.
        ASSERT_EQ(Chimes(), opening);
        EXPECT_NEAR(backend->Plays().back().time - opened, PopupAdWatchedUI::kSoundDelay, 0.02);
        root->SetActive(false);
    }
}

TEST_F(AdWatchedTest, ClosedBeforeTheChimeStaysSilent) {
    root->SetActive(true);
    RunSeconds(0.1);
    root->SetActive(false);
    // Runs well past the delay, so a chime that outlived the closing would be counted.
    RunSeconds(1.0);
    EXPECT_EQ(Chimes(), 0);
}

}  // namespace
