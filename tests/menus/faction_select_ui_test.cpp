// The faction cards of the start menu on the real catalogue and string
// tables: coming soon beats everything, a locked card shows its chain and
// the stars that open it, an open one the stars it has won; the look is
// recomputed on each opening, the star line follows the language while
// shown, and only open cards darken their plank under the finger.
#include "menus/faction_select_ui.h"

#include "campaign_fixture.h"
#include "platform/ui/button.h"
#include "presentation/localized_text.h"
#include "presentation/ui_effects.h"
#include "support/content_fixture.h"

#include <algorithm>

namespace menus_test {
namespace {

using engine::Color;
using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;

// Two clearly different colours, so a plank that was tinted cannot be mistaken for one that was
// left alone.
constexpr Color kPlank{0.6f, 0.4f, 0.2f, 1.0f};
constexpr Color kPressed{0.3f, 0.2f, 0.1f, 1.0f};
constexpr Color kGrey = FactionSelectUI::kComingSoonShieldColor;
// A string rather than a character pointer, so that literals can be joined to it with +.
const std::string kStar = "<sprite name=\"starFilled\">";

// A test builds a card for one faction, opens it by activating its root, and reads or presses it.
// The card looks at the faction on opening, so changes to the faction must come before Open(). The
// faction belongs to the catalogue, which has to outlive the card.
class FactionCardTest : public CampaignFixture {
protected:
    // A card as the start menu wires it, inactive until opened.
    void Build(FactionData* faction) {
        // May be called again within a test, but every call overwrites the pointers below. Destroy
        // the old root first, or the old card stays in the world with nothing here to reach it.
        engine::World::ConstructionScope scope(World());
        root = Element("FactionCard");
        root->SetActive(false);
        button = root->AddComponent<engine::ui::Button>();
        engine::ui::ColorBlock colors;
        colors.pressedColor = kPressed;
        button->SetColors(colors);
        card = root->AddComponent<FactionSelectUI>();
        card->_factionData = faction;

        card->_shield = shield = Widget<Image>("Shield", root);
        card->_shieldWeapons = weapons = Widget<Image>("ShieldWeapons", root);
        // Black is a colour no test expects, so white or grey afterwards proves that the card set
        // it. The star text below starts black for the same reason.
        shield->SetColor(Color::Black());
        weapons->SetColor(Color::Black());
        Entity* stripe = Element("Shine", &shield->GetEntity());
        shine = stripe->AddComponent<ShineEffectUI>();
        // The stripe travels from 0 to 100, so any position above 0 means that the shine has run.
        shine->_startPosX = 0.0f;
        shine->_endPosX = 100.0f;
        card->_shieldShineEffectUI = shine;

        card->_chainlock = chain = Element("Chainlock", root);
        card->_campaignPlank = plank = Widget<Image>("Plank", root);
        plank->SetColor(kPlank);

        Entity* nameEntity = Element("Name", root);
        nameText = nameEntity->AddComponent<Text>();
        // The localized text sits on the same entity as the Text it fills.
        card->_factionNameLocalizedString = name = nameEntity->AddComponent<LocalizedText>();

        Entity* starsEntity = Element("Stars", root);
        stars = starsEntity->AddComponent<Text>();
        stars->SetColor(Color::Black());
        pulse = starsEntity->AddComponent<PulseEffectUI>();
        // The peak of 1.3 lies well above the 1.1 the test asks for, and 0.4 seconds fits inside
        // the half second that Watch() covers.
        pulse->NewSize = 1.3f;
        pulse->Duration = 0.4f;
        card->_textStars = stars;
        card->_textStarsPulseEffectUI = pulse;
    }

    void Open() { root->SetActive(true); }
    void Close() { root->SetActive(false); }

    // The largest scale the entity reaches, and the furthest the shine
    // stripe moves, over the next half second.
    struct Motion {
        float peakScale = 0.0f;
        float shineX = 0.0f;
    };
    // Steps the world 30 frames and keeps the maxima, so it does not matter at which frame the
    // peak falls. The stripe is read from the current card, so pass an entity of that same card
    // and call this while it is open.
    Motion Watch(const Entity& e) {
        Motion m;
        for (int i = 0; i < 30; ++i) {
            Step();
            m.peakScale = std::max(m.peakScale, e.GetTransform().LocalScale().x);
            const auto* rect = shine->GetComponent<engine::ui::RectTransform>();
            m.shineX = std::max(m.shineX, rect->AnchoredPosition().x);
        }
        return m;
    }

    // Calls the card's handler directly, without going through the UI system. A disabled button
    // therefore filters nothing, and the card itself has to decide whether to tint.
    void Press() {
        engine::ui::PointerEventData data;
        card->OnPointerDown(data);
    }
    void Release() {
        engine::ui::PointerEventData data;
        card->OnPointerUp(data);
    }

    Entity* root = nullptr;
    engine::ui::Button* button = nullptr;
    FactionSelectUI* card = nullptr;
    Image* shield = nullptr;
    Image* weapons = nullptr;
    ShineEffectUI* shine = nullptr;
    Entity* chain = nullptr;
    Image* plank = nullptr;
    Text* nameText = nullptr;
    LocalizedText* name = nullptr;
    Text* stars = nullptr;
    PulseEffectUI* pulse = nullptr;
};

TEST_F(FactionCardTest, ComingSoonIsGreenWithABangAndCannotBePressedEvenWhenUnlocked) {
    // The faction is unlocked on purpose: with both states true, the card must still choose coming
    // soon.
    FactionData& elves = Faction(3);
    ASSERT_TRUE(elves.ComingSoon());
    elves.Unlock();
    Build(&elves);
    // The scene's chain stays as it is, shown or not.
    for (const bool chainShown : {true, false}) {
        SCOPED_TRACE(chainShown);
        // Set before opening and tried both ways, so neither showing nor hiding the chain on
        // opening would pass.
        chain->SetActive(chainShown);
        Open();
        EXPECT_EQ(stars->GetText(), "Coming soon!");
        EXPECT_EQ(stars->GetColor(), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(shield->GetColor(), kGrey);
        EXPECT_EQ(weapons->GetColor(), kGrey);
        EXPECT_FALSE(button->Interactable());
        EXPECT_EQ(chain->ActiveSelf(), chainShown);
        const Motion m = Watch(stars->GetEntity());
        EXPECT_GT(m.peakScale, 1.1f) << "the line pulses";
        EXPECT_FLOAT_EQ(m.shineX, 0.0f) << "no shine on a greyed shield";
        Close();
    }
}

TEST_F(FactionCardTest, LockedAndOpenCardsShowTheirStarLine) {
    struct Case {
        const char* name;
        int faction;
        int starsCollected;
        bool unlocked;
        std::string text;
    };
    // The orcs' locked row must come before their open one: both use the same faction object, and
    // the loop unlocks it but never locks it again. The open rows count three stars for each of
    // twelve levels, hence 36.
    const Case cases[] = {
        {"locked orcs", 1, 0, false, "Unlocks at 18 " + kStar},
        {"locked dwarves", 2, 0, false, "Unlocks at 40 " + kStar},
        // Twelve levels of three stars each.
        {"open humans", 0, 7, true, "7/36 " + kStar},
        {"open orcs", 1, 0, true, "0/36 " + kStar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FactionData& faction = Faction(c.faction);
        faction.StarsCollected = c.starsCollected;
        if (c.unlocked) {
            faction.Unlock();
        }
        // Stops if a faction expected to be locked is already open, or the reverse, before the
        // card is blamed for it.
        ASSERT_EQ(faction.Unlocked(), c.unlocked);
        Build(&faction);
        // Starts the chain opposite to what is expected, so the card has to change it in both
        // directions.
        chain->SetActive(c.unlocked);
        Open();
        EXPECT_EQ(stars->GetText(), c.text);
        EXPECT_EQ(stars->GetColor(), Color::White());
        EXPECT_EQ(shield->GetColor(), Color::White());
        EXPECT_EQ(weapons->GetColor(), Color::White());
        EXPECT_EQ(chain->ActiveSelf(), !c.unlocked);
        EXPECT_EQ(button->Interactable(), c.unlocked);
        const Motion m = Watch(stars->GetEntity());
        EXPECT_GT(m.shineX, 10.0f) << "the shield shines";
        EXPECT_FLOAT_EQ(m.peakScale, 1.0f) << "only coming soon pulses";
        // Removes this card before the next row builds its own and replaces the pointers.
        World().Destroy(root);
        Step();
    }
}

// Uses a faction of another size to show that the maximum is worked out from its levels: five
// levels of three stars give 15, where the real factions give 36.
TEST_F(FactionCardTest, CollectedCountsThreeStarsForEachLevelOfTheFaction) {
    // The real table text over a faction of five levels.
    auto files = testing_support::SmallCatalogue();
    // Adds one more level to the first faction of the small catalogue; the check on Levels() below
    // confirms that this makes five.
    files["factions.json"]["Factions"][0]["Levels"].push_back(
        testing_support::SmallLevel("A5", "B", "B0", true, {}));
    testing_support::WriteCatalogue(DataDir() / "five", files);
    CatalogueLoadResult loaded = CatalogueLoader::Load(DataDir() / "five");
    ASSERT_TRUE(loaded.Ok()) << loaded.Problems.front().ToString();
    FactionData& faction = *loaded.Catalogue->Factions[0];
    ASSERT_EQ(faction.Levels().size(), 5u);
    faction.StarsCollected = 7;

    Build(&faction);
    Open();
    EXPECT_EQ(stars->GetText(), "7/15 " + kStar);
    // The entry and its arguments are checked as well as the finished text, because translations
    // fill in their placeholders by these argument names.
    const engine::LocalizedString& line = card->StarsString();
    EXPECT_EQ(line.Table(), "General");
    EXPECT_EQ(line.Entry(), "collected");
    EXPECT_EQ(line.Arguments(),
              (engine::StringArguments{
                  {"starsCollected", 7}, {"maxStarsToCollect", 15}, {"starFilledIcon", kStar}}));
    // The faction belongs to the local catalogue, which is gone when the test body ends, while the
    // world lives on. The card that points to it has to go first.
    World().Destroy(root);
    Step();
}

// The same card is opened twice, with the faction changed in between. A look computed once, at the
// first opening, would still show the chain and the disabled button.
TEST_F(FactionCardTest, EachOpeningRecomputesTheLookFromTheFactionAsItIsNow) {
    FactionData& orcs = Faction(1);
    Build(&orcs);
    Open();
    ASSERT_TRUE(chain->ActiveSelf());
    ASSERT_FALSE(button->Interactable());
    Close();

    // Back from a battle that opened the orcs.
    orcs.Unlock();
    // Changed while the card is closed, so only the second opening can pick it up: two stars out
    // of 12 * 3 = 36.
    orcs.StarsCollected = 2;
    Open();
    EXPECT_EQ(stars->GetText(), "2/36 " + kStar);
    EXPECT_FALSE(chain->ActiveSelf());
    EXPECT_TRUE(button->Interactable());
}

TEST_F(FactionCardTest, TheStarLineFollowsTheLanguageOnlyWhileShown) {
    struct Case {
        int faction;
        std::string english;
        std::string german;
    };
    // One row for each kind of line: the orcs are locked and show a number with an icon, while
    // faction 3 is coming soon and shows plain words.
    const Case cases[] = {
        {1, "Unlocks at 18 " + kStar, "Freigeschaltet ab 18 " + kStar},
        {3, "Coming soon!", "Demnächst!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        // Puts the language back to English before each card is built, since the first expectation
        // is the English text.
        ASSERT_TRUE(localization->SetSelectedLocale("en"));
        Build(&Faction(c.faction));
        Open();
        ASSERT_EQ(stars->GetText(), c.english);
        ASSERT_TRUE(localization->SetSelectedLocale("de"));
        EXPECT_EQ(stars->GetText(), c.german);

        Close();
        ASSERT_TRUE(localization->SetSelectedLocale("en"));
        // The language is English again by now, so German text proves that the closed card did not
        // react.
        EXPECT_EQ(stars->GetText(), c.german) << "a hidden card stops listening";
        World().Destroy(root);
        Step();
    }
}

TEST_F(FactionCardTest, TheNameTextShowsTheFactionsName) {
    FactionData& humans = Faction(0);
    Build(&humans);
    Open();
    EXPECT_EQ(name->String.Table(), humans.LocalizedName().Table);
    EXPECT_EQ(name->String.Entry(), humans.LocalizedName().Entry);
    // Compared with what the string table returns, not with a fixed word, so renaming a faction in
    // the table does not break the test.
    EXPECT_EQ(nameText->GetText(),
              localization->GetString(humans.LocalizedName().Table, humans.LocalizedName().Entry));
}

TEST_F(FactionCardTest, OnlyAnOpenFactionsPlankTakesThePressedColourWhileHeld) {
    Build(&Faction(0));
    Open();
    Press();
    EXPECT_EQ(plank->GetColor(), kPressed);
    Release();
    EXPECT_EQ(plank->GetColor(), kPlank);
    World().Destroy(root);
    Step();

    // The two ways a card can be closed to the player: faction 1 is locked and faction 3 is coming
    // soon.
    for (const int locked : {1, 3}) {
        SCOPED_TRACE(locked);
        Build(&Faction(locked));
        Open();
        Press();
        EXPECT_EQ(plank->GetColor(), kPlank);
        // Painted by hand because the press left the plank alone. If the release put back the
        // original colour regardless, the plank would turn to kPlank and the check below would
        // fail.
        plank->SetColor(kPressed);
        Release();
        EXPECT_EQ(plank->GetColor(), kPressed) << "nor does it restore one";
        World().Destroy(root);
        Step();
    }
}

}  // namespace
}  // namespace menus_test
