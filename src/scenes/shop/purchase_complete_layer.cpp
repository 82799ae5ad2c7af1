/*
 * Creates the purchases listener together with the dimmed canvas and the popup factory it uses.
 * The canvas starts inactive and is handed to the listener with a function that builds a popup
 * under whatever parent it is given, so popups are made on demand and not here. When a different
 * listener already holds the shared instance, that one is returned and no second layer is built.
 */
#include "scenes/shop/purchase_complete_layer.h"

#include "core/content_catalogue.h"
#include "monetisation/popup_purchase_complete.h"
#include "monetisation/purchases_listener.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "scenes/ui_kit.h"

namespace game {
namespace {

namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

PopupPurchaseComplete* MakePopup(engine::Entity& parent) {
    kit::PopupFrame frame = kit::Popup(&parent, "Popup", {0.0f, -20.0f}, {680.0f, 560.0f},
                                       palette::kBlue, "Shop", "purchaseCompleteTitle");
    engine::Entity* root = frame.root;
    engine::ui::RectTransform* glow = kit::Centre(root, "Glow", {0.0f, 50.0f}, {300.0f, 300.0f});
    auto* glowImage = glow->GetEntity().AddComponent<engine::ui::Image>();
    glowImage->SetSprite(engine::ui::UiSpriteSet::kCircle);
    glowImage->SetColor(palette::kGold.WithAlpha(0.35f));
    // The glow is decoration behind the icon, so it is kept from catching taps.
    glowImage->SetRaycastTarget(false);
    auto* popup = root->AddComponent<PopupPurchaseComplete>();
    popup->_imageIcon = kit::Icon(root, "Icon", "", {0.5f, 0.5f}, {0.0f, 50.0f}, {220.0f, 220.0f});
    engine::ui::RectTransform* amount =
        kit::Centre(root, "Amount", {0.0f, -110.0f}, {420.0f, 70.0f});
    popup->_textAmount = kit::Label(&amount->GetEntity(), "Text", "", 60.0f, palette::kWood);
    kit::Icon(root, "Crystal", "specialCurrency", {0.5f, 0.5f}, {150.0f, -110.0f}, {64.0f, 64.0f});
    kit::LabelButton(root, "Claim", {0.5f, 0.5f}, {0.0f, -205.0f}, {380.0f, 100.0f},
                     palette::kGreen, "GeneralPopups", "claim", [popup] { popup->ClaimClicked(); });
    // Activated last, when the icon and amount fields are set and the Claim button is in place.
    root->SetActive(true);
    return popup;
}

}  // namespace

PurchasesListener* BuildPurchasesListener(engine::World& world, const ContentCatalogue& catalogue) {
    engine::Entity* entity = world.CreateEntity("PurchasesListener");
    auto* listener = entity->AddComponent<PurchasesListener>();
    // The instance check comes after AddComponent and before any setup, so the product list and
    // canvas go only to the listener that holds Instance.
    if (PurchasesListener::Instance != listener) {
        return PurchasesListener::Instance;
    }
    listener->_crystalProducts = catalogue.CrystalProducts;

    engine::Entity* layer = kit::Canvas(world, "PurchaseComplete", kPurchaseCompleteOrder);
    world.DontDestroyOnLoad(layer);
    engine::ui::RectTransform* dark = kit::Fill(layer, "Dark");
    // Negative insets push the shade 400 units past each canvas edge.
    dark->Stretch({-400.0f, -400.0f}, {-400.0f, -400.0f});
    auto* shade = dark->GetEntity().AddComponent<engine::ui::Image>();
    shade->SetSprite(engine::ui::UiSpriteSet::kWhite);
    shade->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    layer->SetActive(false);
    listener->_backgroundDark = layer;
    listener->_popupPurchaseComplete = [](engine::Entity& parent) { return MakePopup(parent); };
    return listener;
}

}  // namespace game
