// The campaign map screen: one map panel per faction, of which only the
// player's faction is shown, inside the pinch-zoom view. On activation the
// panel comes back where the player left it before the last battle.
// Tapping a city fills the level popup and selects the level; play leaves
// for the battle, remembering the panel's pan, pivot and zoom.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <vector>

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

class FactionLevelData;
class PinchableScrollView;
class PopupLevelUI;

class MapMenuUI final : public engine::Component {
public:
    engine::Ref<PinchableScrollView> _mapScrollView;
    // Index = faction ID - 1 (faction IDs start at 1).
    std::vector<engine::Ref<engine::ui::RectTransform>> _maps;
    engine::Ref<PopupLevelUI> _popupLevelUI;

    void OnEnable() override;

    // Bound to every city marker with its level.
    void ButtonFactionLevelClicked(FactionLevelData* level);
    void ButtonPlayLevelClicked();

private:
    // The player's faction's panel; null without a faction or a panel for it.
    engine::ui::RectTransform* PlayerMap() const;
};
