/*
 * Shows the purchase sheet for one product and passes the player's answer to the store. Attach
 * gives the overlay to the store and adds a back-key check to the Input phase. Show removes any
 * open sheet and builds a new one from the product. Buy calls ConfirmPurchase; Cancel and the back
 * key call CancelPurchase. Neither handler hides the sheet itself, so closing it is left to a call
 * to Hide.
 */
#include "platform/services/ui_store_overlay.h"

#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"

#include <string>

namespace engine {
namespace {

using ui::Image;
using ui::TextAnchor;
using ui::UiSpriteSet;

// A cool, plain sheet: it belongs to the store, not to the game.
namespace palette {
constexpr Color kBackdrop = Color::Hex(0x0B0F14, 0.82f);
constexpr Color kSheet = Color::Hex(0xF7F8FA);
constexpr Color kRule = Color::Hex(0xD5D9E0);
constexpr Color kInk = Color::Hex(0x1C2430);
constexpr Color kInkSoft = Color::Hex(0x5E6877);
constexpr Color kBuy = Color::Hex(0x1F7AE0);
constexpr Color kCancel = Color::Hex(0xE4E8EE);
constexpr Color kWhite = Color::Hex(0xFFFFFF);
constexpr Color kBadge = Color::Hex(0x7B4FD6);
}  // namespace palette

// Places a box of fixed size at one anchor point and leaves the pivot at the component's default.
ui::RectTransform* Box(World& world, Entity* parent, const char* name, Vec2 anchor, Vec2 position,
                       Vec2 size) {
    Entity* e = world.CreateEntity(name, parent);
    auto* rt = e->AddComponent<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Panels are sliced; other sprites keep the Image's default type. The sprite is matched by
// pointer, so pass the UiSpriteSet constants. Taps are off unless the caller turns them on.
Image* Paint(ui::RectTransform* rt, Color color, const char* sprite = UiSpriteSet::kPanel) {
    auto* img = rt->GetEntity().AddComponent<Image>();
    img->SetSprite(sprite);
    if (sprite == UiSpriteSet::kPanel || sprite == UiSpriteSet::kPanelSmall) {
        img->SetType(Image::Type::Sliced);
    }
    img->SetColor(color);
    img->SetRaycastTarget(false);
    return img;
}

// Spreads the text over its parent, so position and width come from a box made beforehand, and the
// alignment works inside that box.
ui::Text* Write(World& world, Entity* parent, const char* name, std::string text, float size,
                Color color, bool bold, TextAnchor align = TextAnchor::MiddleCenter) {
    Entity* e = world.CreateEntity(name, parent);
    auto* rt = e->AddComponent<ui::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->Stretch({0, 0}, {0, 0});
    auto* t = e->AddComponent<ui::Text>();
    t->SetText(std::move(text));
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetFontStyle(bold ? ui::Text::FontStyle::Bold : ui::Text::FontStyle::Normal);
    t->SetRaycastTarget(false);
    return t;
}

// The fallback is used only when there is no localization service or it has no locales. Once
// locales exist, the result of GetString is returned as it is, even for an entry they lack.
std::string Say(const World& world, std::string_view entry, std::string_view fallback) {
    if (const auto* localization = world.GetService<Localization>();
        localization != nullptr && !localization->Locales().empty()) {
        return localization->GetString("Shop", entry);
    }
    return std::string(fallback);
}

}  // namespace

// The raw pointer must be taken before the move empties the unique_ptr. The hook holds references
// to the store and the world, so both must live as long as it can run.
UiStoreOverlay& UiStoreOverlay::Attach(World& world, LocalStore& store) {
    auto overlay = std::make_unique<UiStoreOverlay>(world, store);
    UiStoreOverlay* raw = overlay.get();
    store.SetOverlay(std::move(overlay));
    world.AddPhaseHook(FramePhase::Input, [&store, &world, raw] {
        // Compared before use: after the store has been given another overlay, raw may no longer
        // point to a living one. Without an open sheet the back key is left alone.
        if (store.Overlay() != raw || raw->Root() == nullptr) {
            return;
        }
        if (const Input* input = world.GetService<Input>();
            input != nullptr && input->BackPressed()) {
            store.CancelPurchase();
        }
    });
    return *raw;
}

// Hiding first means a second request replaces the open sheet instead of stacking on it. Build
// copies the texts it needs, so product need only live through this call.
void UiStoreOverlay::Show(const StoreProduct& product) {
    Hide();
    Build(product);
}

// Does nothing harmful when no sheet is open. The clicks are dropped first, then the sheet is
// switched off ahead of its destruction, and clearing _root stops the back-key hook.
void UiStoreOverlay::Hide() {
    _buyClicked.Reset();
    _cancelClicked.Reset();
    if (Entity* root = _root.Get()) {
        root->SetActive(false);
        _world->Destroy(root);
    }
    _root.Reset();
}

void UiStoreOverlay::Build(const StoreProduct& product) {
    World& w = *_world;
    Entity* root = w.CreateEntity(kRootName);
    // Keeps an unanswered sheet open across a scene load.
    w.DontDestroyOnLoad(root);
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
    _root = root;

    // Takes every tap outside the sheet, so nothing under it can be pressed.
    ui::RectTransform* backdrop = Box(w, root, "Backdrop", {0.5f, 0.5f}, {}, {});
    backdrop->SetAnchors({0, 0}, {1, 1});
    // Negative insets push each edge 400 units past the canvas.
    backdrop->Stretch({-400, -400}, {-400, -400});
    // There is no click handler on it, so a tap outside the buttons is swallowed and doesn't
    // cancel. Taps on the sheet end here too, since the sheet's own images let them through.
    Paint(backdrop, palette::kBackdrop, UiSpriteSet::kWhite)->SetRaycastTarget(true);

    // The sheet rises from the bottom edge, as a phone's payment sheet does.
    ui::RectTransform* sheet = Box(w, root, "Sheet", {0.5f, 0.0f}, {0, 250}, {1100, 520});
    Paint(sheet, palette::kSheet);
    Entity* s = &sheet->GetEntity();
    Paint(Box(w, s, "Grip", {0.5f, 1.0f}, {0, -26}, {120, 10}), palette::kRule,
          UiSpriteSet::kPanelSmall);

    ui::RectTransform* header = Box(w, s, "Header", {0.5f, 1.0f}, {0, -82}, {1000, 60});
    Write(w, &header->GetEntity(), "Text", Say(w, "storeSheetTitle", "Local Store"), 40.0f,
          palette::kInk, true, TextAnchor::MiddleLeft);
    Paint(Box(w, s, "Rule", {0.5f, 1.0f}, {0, -124}, {1000, 3}), palette::kRule,
          UiSpriteSet::kWhite);

    ui::RectTransform* badge = Box(w, s, "Badge", {0.0f, 1.0f}, {110, -210}, {120, 120});
    Paint(badge, palette::kBadge);
    Write(w, &badge->GetEntity(), "Text", "\u25C6", 64.0f, palette::kWhite, true);
    // The title and price come from the product as they are; only the fixed captions go through
    // Say.
    ui::RectTransform* title = Box(w, s, "Product", {0.0f, 1.0f}, {520, -186}, {640, 56});
    Write(w, &title->GetEntity(), "Text", product.title, 40.0f, palette::kInk, true,
          TextAnchor::MiddleLeft);
    ui::RectTransform* note = Box(w, s, "Note", {0.0f, 1.0f}, {520, -240}, {640, 44});
    Write(w, &note->GetEntity(), "Text", Say(w, "storeSheetNote", "One-time purchase"), 30.0f,
          palette::kInkSoft, false, TextAnchor::MiddleLeft);
    ui::RectTransform* price = Box(w, s, "Price", {1.0f, 1.0f}, {-170, -210}, {260, 70});
    Write(w, &price->GetEntity(), "Text", product.priceString, 48.0f, palette::kInk, true,
          TextAnchor::MiddleRight);

    // Both buttons hang from the root and not from the sheet, because kCancelPath and kBuyPath
    // name them as its direct children. They are made after the sheet, so they draw over it.
    ui::RectTransform* cancel = Box(w, root, "Cancel", {0.5f, 0.0f}, {-260, 96}, {440, 110});
    // The Button needs an image that catches taps, and the label above it lets them through.
    Paint(cancel, palette::kCancel)->SetRaycastTarget(true);
    Write(w, &cancel->GetEntity(), "Label", Say(w, "storeCancel", "Cancel"), 40.0f, palette::kInk,
          true);
    auto* cancelButton = cancel->GetEntity().AddComponent<ui::Button>();
    _cancelClicked = cancelButton->OnClick.Subscribe([store = _store] { store->CancelPurchase(); });

    ui::RectTransform* buy = Box(w, root, "Buy", {0.5f, 0.0f}, {260, 96}, {440, 110});
    Paint(buy, palette::kBuy)->SetRaycastTarget(true);
    Write(w, &buy->GetEntity(), "Label", Say(w, "storeBuy", "Buy") + "  " + product.priceString,
          40.0f, palette::kWhite, true);
    auto* buyButton = buy->GetEntity().AddComponent<ui::Button>();
    // Captures the store pointer, not this overlay. The handle is kept so that Hide can end the
    // subscription.
    _buyClicked = buyButton->OnClick.Subscribe([store = _store] { store->ConfirmPurchase(); });
}

}  // namespace engine
