/*
 * Fills the main menu's placeholder screen with a campaign list built once from the game manager's
 * factions. AddCampaignStandIn moves the title card up, then gives each faction that is open and
 * has levels a band of tiles; AddLevelTile draws one level and wires its tap to start it. Locks
 * and stars show the state at build time and are not refreshed here.
 */
#include "scenes/startup/campaign_stand_in.h"

#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ui_kit.h"

#include <string>

namespace game {

namespace {

namespace kit = ui_kit;
namespace palette = ui_kit::palette;

constexpr float kTile = 112.0f;
constexpr float kTileStep = 124.0f;
constexpr float kRowStep = 190.0f;

// Three sprite tags, filled for the stars won: 2 gives filled, filled, unfilled. Counts outside 0
// to 3 still yield three tags.
std::string Stars(int won) {
    std::string s;
    for (int i = 0; i < 3; ++i) {
        s += i < won ? "<sprite name=\"starFilled\">" : "<sprite name=\"starUnfilled\">";
    }
    return s;
}

void AddLevelTile(engine::Entity* row, FactionData* faction, int index, float x) {
    FactionLevelData* level = faction->Levels()[static_cast<std::size_t>(index)];
    const bool open = level->Unlocked;
    engine::ui::RectTransform* rt =
        kit::Rect(row, "Level" + std::to_string(index), {0.0f, 0.5f}, {x, 10.0f}, {kTile, kTile});
    engine::ui::Button* button =
        kit::Button(rt, open ? palette::kWood : palette::kSlate, [faction, level] {
            GameManager* game = GameManager::Instance;
            // Read again at tap time, as the tile may outlive the state it was drawn from; without
            // a game manager the tap does nothing.
            if (game == nullptr || !level->Unlocked) {
                return;
            }
            // The faction and level are selected first because PlayFactionLevel is not given
            // either.
            game->SelectFaction(faction);
            game->SelectFactionLevel(level);
            game->PlayFactionLevel({}, {0.5f, 0.5f}, {1.0f, 1.0f, 1.0f});
        });
    button->SetInteractable(open);
    engine::Entity* e = &rt->GetEntity();
    if (open) {
        engine::ui::RectTransform* number = kit::Fill(e, "Number");
        number->Stretch({0.0f, 30.0f}, {0.0f, 6.0f});
        kit::Label(&number->GetEntity(), "Text", std::to_string(index + 1), 48.0f);
        engine::ui::RectTransform* stars =
            kit::Rect(e, "Stars", {0.5f, 0.0f}, {0.0f, 22.0f}, {kTile, 30.0f});
        kit::Label(&stars->GetEntity(), "Text", Stars(level->StarsCollected), 26.0f);
    } else {
        kit::Icon(e, "Lock", "lock", {0.5f, 0.5f}, {}, {62.0f, 62.0f});
    }
}

}  // namespace

void AddCampaignStandIn(engine::World& world) {
    GameManager* game = GameManager::Instance;
    engine::Entity* screen = world.FindEntity("Placeholder", true);
    if (game == nullptr || screen == nullptr) {
        return;
    }
    // The title card moves up to make room.
    if (engine::Entity* card = world.FindEntity("Placeholder/Card", true)) {
        auto* rt = card->GetComponent<engine::ui::RectTransform>();
        // The card now spans y from 270 to 510, clear of the first band, whose top is at 255.
        rt->SetAnchoredPosition({0.0f, 390.0f});
        rt->SetSizeDelta({1100.0f, 240.0f});
        if (engine::Entity* title = world.FindEntity("Placeholder/Card/Title", true)) {
            title->GetComponent<engine::ui::RectTransform>()->Stretch({40, 110}, {40, 20});
        }
        if (engine::Entity* summary = world.FindEntity("Placeholder/Card/Summary", true)) {
            summary->GetComponent<engine::ui::RectTransform>()->Stretch({40, 20}, {40, 130});
        }
    }
    engine::ui::RectTransform* campaign = kit::Fill(screen, "Campaign");
    int row = 0;
    for (std::size_t f = 0; f < game->Factions.size(); ++f) {
        FactionData* faction = game->Factions[f];
        // A skipped faction uses up no row but keeps its number: if only faction 1 is closed,
        // faction 2 sits in the second row and is still named Faction2.
        if (faction->ComingSoon() || !faction->Unlocked() || faction->Levels().empty()) {
            continue;
        }
        // Rows go down from 170 by 190: 170, -20, -210. Bands are 170 high, so 20 is left between
        // them.
        const float y = 170.0f - kRowStep * static_cast<float>(row);
        // Room for the emblem and 124 for each tile. Five levels give 880; the last tile ends at
        // 752, which leaves 128 on the right.
        const float width = 260.0f + kTileStep * static_cast<float>(faction->Levels().size());
        engine::ui::RectTransform* band = kit::Centre(
            &campaign->GetEntity(), "Faction" + std::to_string(f), {0.0f, y}, {width, 170.0f});
        kit::Panel(band, {0.0f, 0.0f, 0.0f, 0.3f});
        kit::Icon(&band->GetEntity(), "Emblem", faction->UI().Icon(), {0.0f, 0.5f}, {70.0f, 10.0f},
                  {110.0f, 110.0f});
        engine::ui::RectTransform* name =
            kit::Rect(&band->GetEntity(), "Name", {0.0f, 0.5f}, {70.0f, -66.0f}, {220.0f, 40.0f});
        kit::Label(&name->GetEntity(), "Text", faction->Name(), 30.0f, palette::kGold);
        for (std::size_t l = 0; l < faction->Levels().size(); ++l) {
            AddLevelTile(&band->GetEntity(), faction, static_cast<int>(l),
                         200.0f + kTileStep * static_cast<float>(l));
        }
        ++row;
    }
}

}  // namespace game
