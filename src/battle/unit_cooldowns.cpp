/*
 * Keeps a countdown for each entry of the level's unit list. Setup fixes which slots are usable
 * and how long each takes, Tick lowers the fills, and the queries read them by list index.
 * StartAll refills the usable slots together, so sending one unit makes them all wait.
 */
#include "battle/unit_cooldowns.h"

#include "battle/level_manager.h"
#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"

namespace {

// Below this a fill counts as run out (a sum of frame times lands a hair
// off the exact cooldown).
constexpr double kFillTolerance = 1e-6;

}  // namespace

void UnitCooldowns::Setup(LevelManager& level) {
    const GameManager* game = GameManager::Instance;
    const auto type = game != nullptr ? game->SelectedLevelType : GameManager::LevelType::None;
    _slots.clear();
    for (const UnitData* unit : level.PlayerUnits()) {
        Slot slot;
        // An empty entry still gets a slot, unusable by default, so that slot indices keep
        // matching the unit list.
        if (unit == nullptr) {
            _slots.push_back(slot);
            continue;
        }
        if (type == GameManager::LevelType::CreativeLevel) {
            slot.usable = true;
            // game cannot be null here, because the type is CreativeLevel only when it was read
            // from an existing GameManager.
            const float m = game->CreativeLevel != nullptr
                                ? game->CreativeLevel->PlayerCreativeCooldownTimeMultiplier
                                : 1.0f;
            slot.cooldownTime = unit->CooldownTime() * m;
        } else {
            slot.usable = type != GameManager::LevelType::FactionLevel ||
                          unit->Status == UnitData::UnitStatus::Owned;
            slot.boosted = slot.usable && level.LevelStartBoostActivated;
            slot.cooldownTime =
                unit->CooldownTime() * (slot.boosted ? kLevelStartBoostFactor : 1.0f);
        }
        _slots.push_back(slot);
    }
    _boostFinished = level.OnLevelStartBoostFinished.Subscribe([this] { EndLevelStartBoost(); });
    StartAll();
}

void UnitCooldowns::StartAll() {
    for (Slot& slot : _slots) {
        if (slot.usable) {
            slot.fill = 1.0;
        }
    }
}

void UnitCooldowns::Tick(float deltaTime) {
    for (Slot& slot : _slots) {
        if (!slot.usable || slot.fill <= 0.0) {
            continue;
        }
        // The fill drops by the elapsed share of the cooldown: 0.02 seconds of a 4-second cooldown
        // takes off 0.005. A cooldown of zero skips the division and is ready at the first tick.
        slot.fill = slot.cooldownTime > 0.0f
                        ? slot.fill - static_cast<double>(deltaTime) / slot.cooldownTime
                        : 0.0;
        if (slot.fill <= kFillTolerance) {
            slot.fill = 0.0;
        }
    }
}

// Returns null for an index outside the list, which the queries turn into false or 0.
const UnitCooldowns::Slot* UnitCooldowns::At(int index) const {
    return index >= 0 && index < Count() ? &_slots[static_cast<std::size_t>(index)] : nullptr;
}

bool UnitCooldowns::Usable(int index) const {
    const Slot* s = At(index);
    return s != nullptr && s->usable;
}

bool UnitCooldowns::Ready(int index) const {
    const Slot* s = At(index);
    return s != nullptr && s->usable && s->fill <= 0.0;
}

float UnitCooldowns::Fill(int index) const {
    const Slot* s = At(index);
    return s != nullptr ? static_cast<float>(s->fill) : 0.0f;
}

float UnitCooldowns::CooldownTime(int index) const {
    const Slot* s = At(index);
    return s != nullptr ? s->cooldownTime : 0.0f;
}

bool UnitCooldowns::Boosted(int index) const {
    const Slot* s = At(index);
    return s != nullptr && s->boosted;
}

void UnitCooldowns::EndLevelStartBoost() {
    for (Slot& slot : _slots) {
        if (slot.boosted) {
            slot.boosted = false;
            // A boosted 4 seconds becomes 8; at a fill of 0.5, the 2 seconds left become 4.
            // Clearing the flag keeps a second call from doubling again.
            slot.cooldownTime /= kLevelStartBoostFactor;
        }
    }
}
