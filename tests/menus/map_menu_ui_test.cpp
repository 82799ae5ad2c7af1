// The map menu on the real catalogue: only the player's faction's map is
// shown and handed to the zoom view, a map left for a battle comes back
// with exactly its pan, pivot and zoom, and tapping a city fills the popup
// and selects the level before play leaves for the battle.
#include "menus/map_menu_ui.h"

#include "campaign_fixture.h"
#include "menus/pinchable_scroll_view.h"
#include "menus/popup_level_ui.h"

#include <array>

namespace menus_test {
namespace {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;
using engine::ui::Text;

// Where the scene places every faction's map.
constexpr Vec2 kScenePosition{10.0f, -20.0f};
constexpr Vec2 kScenePivot{0.5f, 0.5f};
constexpr Vec3 kSceneScale{0.4f, 0.4f, 1.0f};

class MapMenuTest : public CampaignFixture {
protected:
    // The map screen as the main menu wires it, inactive until shown.
    void Build() {
        engine::World::ConstructionScope scope(World());
        root = Element("MapMenu");
        root->SetActive(false);
        menu = root->AddComponent<MapMenuUI>();
        Entity* viewEntity = Element("MapScrollView", root);
        view = viewEntity->AddComponent<PinchableScrollView>();
        menu->_mapScrollView = view;
        for (std::size_t i = 0; i < maps.size(); ++i) {
            maps[i] = Element(("Map" + std::to_string(i + 1)).c_str(), viewEntity)
                          ->GetComponent<RectTransform>();
            maps[i]->SetSizeDelta({3000.0f, 2000.0f});
            maps[i]->SetAnchoredPosition(kScenePosition);
            maps[i]->SetPivot(kScenePivot);
            maps[i]->GetTransform().SetLocalScale(kSceneScale);
            menu->_maps.emplace_back(maps[i]);
        }
        Entity* popupEntity = Element("PopupLevel", root);
        popupEntity->SetActive(false);
        popup = popupEntity->AddComponent<PopupLevelUI>();
        popup->_textLevel = popupLevel = Widget<Text>("Level", popupEntity);
        menu->_popupLevelUI = popup;
        popup->_mapMenuUI = menu;
    }

    void Open() { root->SetActive(true); }

    Entity* root = nullptr;
    MapMenuUI* menu = nullptr;
    PinchableScrollView* view = nullptr;
    std::array<RectTransform*, 4> maps{};
    PopupLevelUI* popup = nullptr;
    Text* popupLevel = nullptr;
};

TEST_F(MapMenuTest, ShowsOnlyThePlayersFactionsMapAndPointsTheViewAtIt) {
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        game->SelectFaction(&Faction(f));
        Build();
        maps[static_cast<std::size_t>(f)]->GetTransform().SetLocalScale({0.7f, 0.7f, 1.0f});
        Open();
        for (std::size_t i = 0; i < maps.size(); ++i) {
            EXPECT_EQ(maps[i]->GetEntity().ActiveSelf(), static_cast<int>(i) == f) << "map " << i;
        }
        EXPECT_EQ(view->Content(), maps[static_cast<std::size_t>(f)]);
        EXPECT_FLOAT_EQ(view->CurrentZoom(), 0.7f);
        // Nothing was stored: the map stays where the scene put it.
        EXPECT_EQ(maps[static_cast<std::size_t>(f)]->AnchoredPosition(), kScenePosition);
        World().Destroy(root);
        Step();
    }
}

TEST_F(MapMenuTest, AMapLeftForABattleComesBackExactlyAsItWas) {
    const Vec2 panned{-1234.5f, 678.25f};
    const Vec2 pivot{0.3125f, 0.7f};
    const Vec3 zoom{0.8125f, 0.8125f, 1.0f};
    game->SelectFaction(&Faction(1));
    Build();
    Open();
    // The player pans and zooms the orcs' map, picks a level and plays.
    RectTransform* orcs = maps[1];
    orcs->SetAnchoredPosition(panned);
    orcs->SetPivot(pivot);
    orcs->GetTransform().SetLocalScale(zoom);
    menu->ButtonFactionLevelClicked(&Level(1, 0));
    menu->ButtonPlayLevelClicked();
    EXPECT_TRUE(World().Scenes().LoadPending());
    Step();
    ASSERT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kBattleScene);
    ASSERT_TRUE(game->CurrentMapRectData.DataPopulated);

    // Back in the main menu, the scene builds the maps at their scene places.
    World().Scenes().LoadScene(GameManager::kMainMenuScene);
    Step();
    Build();
    Open();
    EXPECT_EQ(maps[1]->AnchoredPosition(), panned);
    EXPECT_EQ(maps[1]->Pivot(), pivot);
    EXPECT_EQ(maps[1]->GetTransform().LocalScale(), zoom);
    EXPECT_EQ(view->Content(), maps[1]);
    EXPECT_FLOAT_EQ(view->CurrentZoom(), zoom.x);
    // The other factions' maps are neither shown nor moved.
    for (const std::size_t other : {0u, 2u, 3u}) {
        EXPECT_FALSE(maps[other]->GetEntity().ActiveSelf());
        EXPECT_EQ(maps[other]->AnchoredPosition(), kScenePosition);
    }
}

TEST_F(MapMenuTest, TappingACityFillsThePopupAndSelectsTheLevelBeforeAnythingIsPlayed) {
    game->SelectFaction(&Faction(0));
    Build();
    Open();
    FactionLevelData& level = Level(0, 2);
    level.Unlocked = true;
    level.StarsCollected = 2;
    menu->ButtonFactionLevelClicked(&level);
    EXPECT_EQ(popupLevel->GetText(), "Humans 3");
    EXPECT_EQ(game->SelectedFactionLevel.FactionLevelData, &level);
    EXPECT_EQ(game->SelectedFactionLevel.StarsBeforePlaying, 2);
    EXPECT_EQ(game->SelectedLevelType, GameManager::LevelType::FactionLevel);
    EXPECT_FALSE(World().Scenes().LoadPending());
}

}  // namespace
}  // namespace menus_test
