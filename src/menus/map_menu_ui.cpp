/*
 * Shows the map panel of the player's faction and passes level choices on to the game manager.
 * OnEnable first restores the stored pan, pivot and scale, then activates the matching panel and
 * hands it to the scroll view. ButtonPlayLevelClicked closes the loop by giving the panel's
 * current placement to the game manager as the battle starts.
 */
#include "menus/map_menu_ui.h"

#include "core/faction_data.h"
#include "core/game_manager.h"
#include "menus/pinchable_scroll_view.h"
#include "menus/popup_level_ui.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/transform.h"
#include "platform/ui/rect_transform.h"

void MapMenuUI::OnEnable() {
    GameManager* game = GameManager::Instance;
    if (game == nullptr || game->PlayerFaction == nullptr) {
        engine::Log().error("Map menu: no faction selected to show");
        return;
    }
    const GameManager::MapRectData& stored = game->CurrentMapRectData;
    // Until a placement has been stored, the panel keeps the one the scene gave it.
    if (engine::ui::RectTransform* map = PlayerMap(); map != nullptr && stored.DataPopulated) {
        map->SetAnchoredPosition(stored.AnchoredPosition);
        map->SetPivot(stored.Pivot);
        map->GetTransform().SetLocalScale(stored.LocalScale);
    }
    // Faction ID 2 shows _maps[1]. An ID with no panel matches no index, so the loop hides all the
    // panels.
    const int shownIndex = game->PlayerFaction->ID() - 1;
    for (std::size_t i = 0; i < _maps.size(); ++i) {
        engine::ui::RectTransform* map = _maps[i].Get();
        if (map == nullptr) {
            continue;
        }
        const bool shown = static_cast<int>(i) == shownIndex;
        map->GetEntity().SetActive(shown);
        if (!shown) {
            continue;
        }
        if (PinchableScrollView* view = _mapScrollView.Get()) {
            view->SetContent(map);
            // The zoom target is taken from the scale restored above. With the old target left in
            // place, the view would ease the panel away from its restored size.
            view->SetCurrentZoom(map->GetTransform().LocalScale().x);
        }
    }
}

void MapMenuUI::ButtonFactionLevelClicked(FactionLevelData* level) {
    if (PopupLevelUI* popup = _popupLevelUI.Get(); popup != nullptr && level != nullptr) {
        popup->PopulateUI(*level);
    }
    // The selection is passed on even when there is no popup to fill.
    if (GameManager* game = GameManager::Instance) {
        game->SelectFactionLevel(level);
    }
}

void MapMenuUI::ButtonPlayLevelClicked() {
    GameManager* game = GameManager::Instance;
    const engine::ui::RectTransform* map = PlayerMap();
    if (game == nullptr || map == nullptr) {
        engine::Log().error("Map menu: no map of the player's faction to leave from");
        return;
    }
    game->PlayFactionLevel(map->AnchoredPosition(), map->Pivot(), map->GetTransform().LocalScale());
}

engine::ui::RectTransform* MapMenuUI::PlayerMap() const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr || game->PlayerFaction == nullptr) {
        return nullptr;
    }
    const int index = game->PlayerFaction->ID() - 1;
    // Checked while the index is still signed, since -1 cast to an unsigned size would become a
    // huge index.
    if (index < 0 || index >= static_cast<int>(_maps.size())) {
        return nullptr;
    }
    return _maps[static_cast<std::size_t>(index)].Get();
}
