// The item and special attack buttons' amounts: a purchase in the shop
// during the battle shows at once (and not on a button already gone),
// placing an item shows what is left, and a special attack used once
// shows its new amount, pulses and waits out its cooldown.
#include "hud_fixture.h"

#include "core/enums.h"

#include <functional>
#include <ostream>

namespace battle_ui_test {
namespace {

// Builds a battle without an enemy, puts one product button on the HUD and checks the amount text
// against the product's QuantityOwned. The parameterised test changes the stock through Buy and
// expects the text to follow with no call to the button. The other two use up one piece through
// the level and then tell the button by Consumed, which also starts the pulse and, for a special
// attack, the cooldown. Stock is set before the button is built, so its first text is already
// right.
class ButtonAmounts : public HudFixture {
protected:
    void SetUp() override {
        SelectFactionLevel(0, 0);
        Build(false);
    }
};

// Declared early because PurchaseCase names the fixture in a signature while the fixture needs
// PurchaseCase as its parameter type.
class AmountAfterPurchase;

struct PurchaseCase {
    const char* name;
    // A function and not a reference, since the cases are created before a test has its
    // GameManager.
    std::function<LevelProductData&(GameManager&)> product;
    // Builds and sets up the product's button; returns its amount text.
    std::function<engine::ui::Text*(AmountAfterPurchase&, LevelProductData&)> build;
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.name;
}

// The using lines make protected fixture members public, because the case lambdas below stand
// outside the class and could not call them otherwise.
class AmountAfterPurchase : public ButtonAmounts,
                            public ::testing::WithParamInterface<PurchaseCase> {
public:
    using HudFixture::defaultSprite;
    using HudFixture::MakeItemButton;
    using HudFixture::MakeSpecialAttackButton;
    using HudFixture::selectedSprite;
};

TEST_P(AmountAfterPurchase, FollowsEveryPurchaseWhileTheButtonLives) {
    LevelProductData& product = GetParam().product(*game);
    product.QuantityOwned = 2;
    engine::ui::Text* amount = GetParam().build(*this, product);
    LayOutLanes();
    EXPECT_EQ(amount->GetText(), "2");

    // The last argument is the quantity: 2 + 3 = 5.
    product.Buy(false, Enums::CurrencyType::Regular, 100, 3);
    EXPECT_EQ(amount->GetText(), "5");

    // The amount text is a child of the button's entity, so destroying its parent removes the
    // whole button. From here on amount must not be used; the second purchase only has to get
    // through and bring the stock to 5 + 3 = 8.
    World().Destroy(amount->GetEntity().Parent());
    Step();
    product.Buy(false, Enums::CurrencyType::Regular, 100, 3);
    EXPECT_EQ(product.QuantityOwned, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AmountAfterPurchase,
    ::testing::Values(
        PurchaseCase{"PlaceableItem",
                     [](GameManager& game) -> LevelProductData& { return *game.PlaceableItems[1]; },
                     [](AmountAfterPurchase& f, LevelProductData& product) {
                         // The cast holds because this case takes its product from PlaceableItems;
                         // a product from another list would make it undefined behaviour.
                         LevelPlaceableItemUI* button =
                             f.MakeItemButton(static_cast<PlaceableItemData&>(product));
                         button->Setup(f.defaultSprite, f.selectedSprite);
                         return button->AmountText();
                     }},
        PurchaseCase{
            "SpecialAttack",
            [](GameManager& game) -> LevelProductData& { return *game.SpecialAttacks[1]; },
            [](AmountAfterPurchase& f, LevelProductData& product) {
                // The 5 s cooldown plays no part in the purchase test; the builder just needs a
                // value.
                return f.MakeSpecialAttackButton(static_cast<SpecialAttackData&>(product), 5.0f)
                    ->AmountText();
            }}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) { return info.param.name; });

TEST_F(ButtonAmounts, PlacingAnItemShowsWhatIsLeftAndPulsesTheAmount) {
    PlaceableItemData& bomb = *game->PlaceableItems[1];
    bomb.QuantityOwned = 2;
    LevelPlaceableItemUI* button = MakeItemButton(bomb);
    LayOutLanes();
    button->Setup(defaultSprite, selectedSprite);
    EXPECT_EQ(SpriteName(button->_icon.Get()), bomb.Icon());
    EXPECT_TRUE(button->GetButton()->Interactable());

    // SpawnPlaceableItemAt is given no item, so the selection has to be made first.
    level->SelectedPlaceableItem = &bomb;
    level->SpawnPlaceableItemAt(0, -2.0f);
    // The amount is read after the spawn has taken one from the stock, so the button is handed 1
    // and not 2.
    button->Consumed(bomb.QuantityOwned);
    EXPECT_EQ(button->AmountText()->GetText(), "1");
    RunSeconds(0.1);
    EXPECT_GT(Scale(*button->AmountText()), 1.0f);
    EXPECT_TRUE(button->GetButton()->Interactable()) << "items have no cooldown";
}

TEST_F(ButtonAmounts, ASpecialAttackUsedOnceShowsItsNewAmountPulsesAndWaitsOutItsCooldown) {
    using Attack = SpecialAttackData::SpecialAttack;
    // The enum value doubles as the index into SpecialAttacks.
    SpecialAttackData& freeze = *game->SpecialAttacks[static_cast<int>(Attack::FreezeStrike)];
    freeze.QuantityOwned = 2;
    LevelSpecialAttackButtonUI* button = MakeSpecialAttackButton(freeze, 4.0f);
    LayOutLanes();
    EXPECT_EQ(button->AmountText()->GetText(), "2");
    EXPECT_EQ(SpriteName(button->_icon.Get()), freeze.Icon());
    EXPECT_TRUE(button->GetButton()->Interactable()) << "usable from the start";

    level->ConsumeSpecialAttack(static_cast<int>(Attack::FreezeStrike));
    // Takes no amount, unlike the item button's Consumed.
    button->Consumed();
    EXPECT_EQ(button->AmountText()->GetText(), "1");
    EXPECT_FALSE(button->GetButton()->Interactable());
    RunSeconds(0.1);
    EXPECT_GT(Scale(*button->AmountText()), 1.0f);
    // Now 3.9 s into the 4 s cooldown, so still blocked; the next 0.2 s reaches 4.1 s and frees
    // the button.
    RunSeconds(3.8);
    EXPECT_FALSE(button->GetButton()->Interactable());
    RunSeconds(0.2);
    EXPECT_TRUE(button->GetButton()->Interactable());
}

}  // namespace
}  // namespace battle_ui_test
