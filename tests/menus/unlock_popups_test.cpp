// The popups that announce a faction or a unit the stars just opened, on
// the real catalogue and string tables: Setup shows the record's icon and
// its name in the language of the moment, and each opening chimes.
#include "campaign_fixture.h"
#include "menus/popup_faction_unlocked_ui.h"
#include "menus/popup_unit_unlocked_ui.h"

namespace menus_test {
namespace {

using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;

class UnlockPopupTest : public CampaignFixture {
protected:
    // Both popups as the hub wires them, inactive until it opens them.
    UnlockPopupTest() {
        engine::World::ConstructionScope scope(World());
        factionRoot = Element("PopupFactionUnlocked");
        factionRoot->SetActive(false);
        factionPopup = factionRoot->AddComponent<PopupFactionUnlockedUI>();
        factionPopup->_imageFaction = factionImage = Widget<Image>("Image", factionRoot);
        factionPopup->_textFactionName = factionName = Widget<Text>("Name", factionRoot);

        unitRoot = Element("PopupUnitUnlocked");
        unitRoot->SetActive(false);
        unitPopup = unitRoot->AddComponent<PopupUnitUnlockedUI>();
        unitPopup->_imageUnit = unitImage = Widget<Image>("Image", unitRoot);
        unitPopup->_textUnitName = unitName = Widget<Text>("Name", unitRoot);
    }

    std::string Translated(const LocalizedStringReference& name) const {
        return localization->GetString(name.Table, name.Entry);
    }

    Entity* factionRoot = nullptr;
    PopupFactionUnlockedUI* factionPopup = nullptr;
    Image* factionImage = nullptr;
    Text* factionName = nullptr;
    Entity* unitRoot = nullptr;
    PopupUnitUnlockedUI* unitPopup = nullptr;
    Image* unitImage = nullptr;
    Text* unitName = nullptr;
};

TEST_F(UnlockPopupTest, SetupShowsTheFactionsEmblemAndName) {
    for (const int f : {1, 2}) {
        const FactionData& faction = Faction(f);
        SCOPED_TRACE(faction.Name());
        factionPopup->Setup(faction);
        EXPECT_EQ(SpriteName(factionImage), faction.UI().Icon());
        EXPECT_EQ(factionName->GetText(), Translated(faction.LocalizedName()));
        EXPECT_EQ(factionName->GetText().find("MISSING"), std::string::npos);
    }
}

TEST_F(UnlockPopupTest, SetupShowsTheUnitsIconAndNameInTheLanguageOfTheMoment) {
    const UnitData& archer = *Faction(0).Units()[1];
    ASSERT_TRUE(localization->SetSelectedLocale("de"));
    unitPopup->Setup(archer);
    EXPECT_EQ(SpriteName(unitImage), archer.UI().Icon());
    const std::string german = Translated(archer.LocalizedName());
    EXPECT_EQ(unitName->GetText(), german);
    EXPECT_EQ(german.find("MISSING"), std::string::npos);
    // The second unit of the same battle replaces the first.
    const UnitData& grunt = *Faction(1).Units()[0];
    unitPopup->Setup(grunt);
    EXPECT_EQ(SpriteName(unitImage), grunt.UI().Icon());
    EXPECT_EQ(unitName->GetText(), Translated(grunt.LocalizedName()));
}

TEST_F(UnlockPopupTest, EachOpeningChimes) {
    for (Entity* popup : {factionRoot, unitRoot}) {
        SCOPED_TRACE(popup->Name());
        const int before = Played("ui/ad_popup_watched");
        for (int opening = 1; opening <= 2; ++opening) {
            popup->SetActive(true);
            EXPECT_EQ(Played("ui/ad_popup_watched"), before + opening);
            popup->SetActive(false);
        }
    }
}

}  // namespace
}  // namespace menus_test
