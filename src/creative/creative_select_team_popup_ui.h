// The team popup of the creative editor: a card for every unit of every
// faction and five deck slots, for the player's team or the enemy's. Every
// choice is written at once into the creative level (PlayerUnits or
// EnemySpawnConfiguration) and shown on the editor's slot buttons. A unit is
// in a deck at most once.
#pragma once

#include "core/creative_level_data.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <array>
#include <vector>

class CreativeDeckButtonUI;
class CreativeSelectCardUI;
class UnitData;

namespace engine::ui {
class Text;
}

class CreativeSelectTeamPopupUI final : public engine::Component {
public:
    static constexpr int kCardsPerFaction = 5;

    engine::Ref<engine::ui::Text> _textSelectTeam;
    std::array<engine::Ref<CreativeDeckButtonUI>, CreativeLevelData::kDeckSlots> _deckButtons;
    std::vector<engine::Ref<CreativeSelectCardUI>> _selectCards;

    bool IsPlayer() const { return _isPlayer; }

    void OpenPopup(bool isPlayer);
    // Into the first empty slot; false when the deck is full or already
    // holds the unit.
    bool SelectUnit(UnitData* unitData);
    // Into that slot whatever it held; false for a slot out of range or a
    // unit already in another slot.
    bool SelectUnit(int deckIndex, UnitData* unitData);
    bool DeselectUnit(UnitData* unitData);

private:
    void SetTitle();

    bool _isPlayer = true;
    engine::Subscription _title;
};
