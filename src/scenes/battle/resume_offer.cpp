/*
 * Puts a popup over the menu that asks whether to go back into an unfinished battle. The veil and
 * the frame both hang under one canvas, so destroying that entity closes the whole offer. Yes
 * hands the log to the replays and loads the battle scene if one can be selected; No drops the log
 * and removes the canvas.
 */
#include "scenes/battle/resume_offer.h"

#include "core/game_manager.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/battle/battle_replays.h"
#include "scenes/ui_kit.h"

namespace {

namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

// Above the menu's own popups.
constexpr int kSortingOrder = 60;

}  // namespace

void ShowResumeOffer(engine::World& world, const std::shared_ptr<BattleReplays>& replays,
                     BattleReplay log) {
    engine::Entity* canvas = kit::Canvas(world, "Popup", kSortingOrder);
    // A dim veil keeps the menu from taking taps while the offer is open.
    engine::ui::RectTransform* veil = kit::Fill(canvas, "Veil");
    auto* dim = veil->GetEntity().AddComponent<engine::ui::Image>();
    dim->SetColor({0.0f, 0.0f, 0.0f, 0.55f});

    kit::PopupFrame frame = kit::Popup(canvas, "Resume", {0.0f, -20.0f}, {820.0f, 520.0f},
                                       palette::kGreen, "Level", "resumeBattleTitle");
    engine::ui::RectTransform* body =
        kit::Centre(frame.root, "Body", {0.0f, 40.0f}, {700.0f, 200.0f});
    engine::ui::Text* text = kit::LocalizedLabel(
        &body->GetEntity(), "Text", "Level", "resumeBattleBody", 38.0f, palette::kWoodDark, false);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(24.0f);

    engine::Ref<engine::Entity> root(canvas);
    std::weak_ptr<BattleReplays> weak = replays;
    // Copies of the Yes handler share this one log instead of copying it, and it is not moved out
    // on a tap, so a second tap still finds it.
    auto shared = std::make_shared<BattleReplay>(std::move(log));
    kit::LabelButton(frame.root, "Yes", {0.5f, 0.5f}, {-170.0f, -170.0f}, {300.0f, 100.0f},
                     palette::kGreen, "Level", "resumeBattleYes", [weak, shared] {
                         const std::shared_ptr<BattleReplays> r = weak.lock();
                         GameManager* game = GameManager::Instance;
                         if (r == nullptr || game == nullptr) {
                             return;
                         }
                         r->Resume(*shared);
                         // On false the offer stays open and No can still be used.
                         if (r->SelectQueued(*game)) {
                             game->LoadScene(GameManager::kBattleScene);
                         }
                     });
    kit::LabelButton(frame.root, "No", {0.5f, 0.5f}, {170.0f, -170.0f}, {300.0f, 100.0f},
                     palette::kSlate, "Level", "resumeBattleNo", [weak, root, &world] {
                         // The offer closes even when the replays are gone; only the discard is
                         // skipped.
                         if (const std::shared_ptr<BattleReplays> r = weak.lock()) {
                             r->DiscardLog(world);
                         }
                         world.Destroy(root.Get());
                     });
    // Shown last, when its text and both buttons are in place.
    frame.root->SetActive(true);
}
