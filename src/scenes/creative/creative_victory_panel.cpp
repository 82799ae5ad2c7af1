/*
 * Builds the popup for a won creative battle under the given layer and returns its root.
 * CreativeVictoryUI sits on that root and receives pointers to the title, the banner and the back
 * button, so it can fill and show them later.
 */
#include "scenes/creative/creative_victory_panel.h"

#include "battle_ui/level_manager_ui.h"
#include "creative/creative_victory_ui.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ui_kit.h"

namespace game {

engine::Entity* BuildCreativeVictoryPanel(engine::Entity* popupLayer, LevelManagerUI& hud) {
    namespace kit = ui_kit;
    namespace palette = ui_kit::palette;
    kit::PopupFrame frame = kit::Popup(popupLayer, "CreativeVictory", {0.0f, -20.0f},
                                       {900.0f, 640.0f}, palette::kGreen, "Level", "victory");
    engine::Entity* root = frame.root;
    auto* victory = root->AddComponent<CreativeVictoryUI>();

    engine::ui::RectTransform* sign =
        kit::Centre(root, "RewardSign", {0.0f, 60.0f}, {620.0f, 260.0f});
    engine::ui::RectTransform* face = kit::Board(sign, palette::kWoodDark, palette::kWood, 8.0f);
    kit::Icon(&face->GetEntity(), "Icon", "creative", {0.0f, 0.5f}, {120.0f, 0.0f},
              {170.0f, 170.0f});
    // The icon, 170 wide and centred at 120, ends at 205, so the left inset of 230 keeps the title
    // clear of it.
    engine::ui::RectTransform* titleRect = kit::Fill(&face->GetEntity(), "Title");
    titleRect->Stretch({230.0f, 20.0f}, {24.0f, 20.0f});
    engine::ui::Text* title =
        kit::Label(&titleRect->GetEntity(), "Text", "", 50.0f, palette::kGold);
    // The title is empty until it is set at run time, so a long one may shrink, though not below
    // 22.
    title->SetResizeTextForBestFit(true);
    title->SetResizeTextMinSize(22.0f);
    victory->_textLevel = title;
    victory->_rewardSign = sign;

    // The click handler keeps the address of hud, which must therefore outlive this button.
    engine::ui::Button* back = kit::LabelButton(
        root, "BackToEditor", {0.5f, 0.5f}, {0.0f, -200.0f}, {460.0f, 110.0f}, palette::kGreen,
        "Level", "backToCreative", [ui = &hud] { ui->CreativeGoBackButtonClicked(); });
    // Starts switched off; the pointer stored next is how the panel's component reaches it.
    back->GetEntity().SetActive(false);
    victory->_goBackCreativeButton = &back->GetEntity();
    return root;
}

}  // namespace game
