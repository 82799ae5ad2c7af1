// The main menu's ways into the shop (the shop button and the "+" beside
// the crystal and coin counters), the shop itself, and the daily reward
// popup with the ad-watched popup its doubling leads to, both in the hub's
// popup slot.
#include "menus/game_manager_ui.h"
#include "menus/popup_daily_reward_ui.h"
#include "monetisation/in_app_purchase_popup_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/toast_ui.h"
#include "scenes/main_menu/main_menu_parts.h"
#include "scenes/shop/shop_popup.h"
#include "scenes/ui_kit.h"

namespace game::main_menu {

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;
using Focus = InAppPurchasePopupUI::FocusContent;

// Builds both faces of the popup in one frame: the gift, visible at first, and the opened view,
// hidden at first. PopupDailyRewardUI is given the two roots and the icons and texts inside them.
// Call it after the top bar and the toasts, because it copies pointers they leave behind.
void BuildDailyReward(MenuBuild& build, engine::Entity* layer, PopupAdWatchedUI* adWatched) {
    GameManagerUI* hub = &build.hub;
    const Vec2 size{820.0f, 640.0f};
    kit::PopupFrame frame = kit::Popup(layer, "DailyReward", {0.0f, -20.0f}, size, palette::kRed,
                                       "Shop", "dailyRewardTitle");
    engine::Entity* root = frame.root;
    auto* popup = root->AddComponent<PopupDailyRewardUI>();

    // Before opening: the gift itself is the button.
    RectTransform* giftRect = kit::Centre(root, "Claim", {0.0f, 10.0f}, {420.0f, 360.0f});
    // The component sits on the popup's root, above this button, so the captured pointer lives as
    // long as the button does.
    kit::Button(giftRect, palette::kGold, [popup] { popup->OpenClicked(); });
    engine::Entity* gift = &giftRect->GetEntity();
    kit::Icon(gift, "Icon", "gift", {0.5f, 0.5f}, {0.0f, 36.0f}, {230.0f, 230.0f});
    RectTransform* open = kit::Rect(gift, "Open", {0.5f, 0.0f}, {0.0f, 50.0f}, {380.0f, 64.0f});
    kit::LocalizedLabel(&open->GetEntity(), "Text", "Shop", "dailyRewardOpen", 44.0f,
                        palette::kWoodDark);
    popup->_notOpened = gift;

    // After opening: the item, its amount, and the ad that doubles it.
    RectTransform* openedRect = kit::Fill(root, "Opened");
    engine::Entity* opened = &openedRect->GetEntity();
    kit::Glow(opened, {0.0f, 90.0f}, 300.0f);
    popup->_imageRewardIcon =
        kit::Icon(opened, "Icon", "", {0.5f, 0.5f}, {0.0f, 90.0f}, {200.0f, 200.0f});
    RectTransform* amount = kit::Centre(opened, "Amount", {0.0f, -40.0f}, {300.0f, 70.0f});
    popup->_textRewardAmount = kit::Label(&amount->GetEntity(), "Text", "", 60.0f, palette::kWood);
    RectTransform* adRect = kit::Centre(opened, "WatchAd", {0.0f, -180.0f}, {480.0f, 112.0f});
    kit::Button(adRect, palette::kGreen, [popup] { popup->WatchAdClicked(); });
    engine::Entity* ad = &adRect->GetEntity();
    kit::Icon(ad, "AdIcon", "watchAd", {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f});
    RectTransform* offer = kit::Rect(ad, "Offer", {0.5f, 0.5f}, {20.0f, 0.0f}, {240.0f, 80.0f});
    popup->_textRewardAdAmount = kit::Label(&offer->GetEntity(), "Text", "", 44.0f);
    popup->_imageRewardIconAd =
        kit::Icon(ad, "ItemIcon", "", {1.0f, 0.5f}, {-60.0f, 0.0f}, {84.0f, 84.0f});
    opened->SetActive(false);
    popup->_opened = opened;

    // Placed from the frame's centre: for a size of 820 by 640 this is (366, 256), inside the top
    // right corner. It follows if the size changes.
    kit::IconButton(root, "Close", {0.5f, 0.5f}, {size.x * 0.5f - 44.0f, size.y * 0.5f - 64.0f},
                    84.0f, palette::kRed, "close", [hub] { hub->DisablePopup(); });
    // Copied once, here; a button stored in the hub later would not reach the popup.
    popup->_buttonDailyReward = hub->_buttonDailyReward;
    popup->_toast = build.toast;
    popup->_popupWatchedAdUI = adWatched;
    // From here on the top bar's gift button finds the popup, since its handler reads this field
    // at each tap.
    hub->_popupDailyRewardUI = popup;
}

}  // namespace

// The shop popup itself is built in any case. A missing top bar leaves out the shop and "+"
// buttons, and a missing popup layer leaves out the daily reward; neither is logged, and the other
// part is still built.
void BuildShop(MenuBuild& build) {
    GameManagerUI* hub = &build.hub;
    InAppPurchasePopupUI* shop = BuildShopPopup(build.world, [hub] { hub->DisablePopup(); });
    // Shared by the three buttons that lead into the shop, which differ just in the content they
    // focus. It holds two pointers by value, so each handler can keep its own copy after this
    // function returns.
    auto open = [hub, shop](Focus focus) {
        hub->EnablePopup(&shop->GetEntity());
        shop->FocusOnContent(focus);
    };

    engine::Entity* bar = build.world.FindEntity("Menu", true);
    if (bar != nullptr) {
        kit::IconButton(bar, "Shop", {0.0f, 1.0f}, {80.0f, -196.0f}, 104.0f, palette::kOrange,
                        "store", [open] { open(Focus::Crystals); });
        // A "+" at the left end of each currency counter.
        struct Add {
            const char* counter;
            Focus focus;
            engine::Ref<engine::ui::Button>* slot;
        };
        // Each entry ties a counter's name to the content its "+" opens and to the shop field that
        // receives the finished button. The field is passed by address so that one loop can fill
        // both.
        for (const Add& add :
             {Add{"Crystals", Focus::Crystals, &shop->_buttonEnterShopSpecialCurrency},
              Add{"Coins", Focus::Coins, &shop->_buttonEnterShopRegularCurrency}}) {
            engine::Entity* counter = bar->FindChild(add.counter);
            if (counter == nullptr) {
                continue;
            }
            // Copied out of the entry because the list is a temporary that is gone when the button
            // is tapped.
            const Focus focus = add.focus;
            // The value makes room for the "+" at the counter's right end.
            if (engine::Entity* value = counter->FindChild("Value")) {
                // The "+" is centred 34 from the right edge and is 56 wide, so it covers 6 to 62;
                // a margin of 70 keeps long amounts clear of it. The left margin repeats the top
                // bar's 76 for the icon.
                value->GetComponent<RectTransform>()->Stretch({76.0f, 0.0f}, {70.0f, 0.0f});
            }
            RectTransform* rect =
                kit::Rect(counter, "Add", {1.0f, 0.5f}, {-34.0f, 0.0f}, {56.0f, 56.0f});
            engine::ui::Button* plus =
                kit::Button(rect, palette::kGreen, [open, focus] { open(focus); });
            kit::Label(&rect->GetEntity(), "Plus", "+", 50.0f);
            *add.slot = plus;
        }
    }

    engine::Entity* layer = build.world.FindEntity("Popup", true);
    if (layer != nullptr) {
        // Comes first because the daily reward popup is given this popup while it is being built.
        PopupAdWatchedUI* adWatched = MenuAdWatchedPopup(build, layer);
        BuildDailyReward(build, layer, adWatched);
    }
}

}  // namespace game::main_menu
