/*
 * Boils the battle down to one 64-bit number for comparing runs. Time, units and crossing counts
 * are fed to the hash in a fixed sequence, and since each step depends on the one before, changing
 * the order or the set of fields makes earlier checksums incomparable.
 */
#include "battle/battle_checksum.h"

#include "battle/health.h"
#include "battle/level_manager.h"
#include "battle/unit_base_manager.h"
#include "battle/units_crossed_tracker.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace {

// FNV-1a over 32-bit words.
class Hash {
public:
    void Add(std::uint32_t v) {
        // Takes the bytes lowest first by shifting, so the result does not depend on the machine's
        // byte order.
        for (int i = 0; i < 4; ++i) {
            _h ^= (v >> (8 * i)) & 0xFFu;
            _h *= 0x100000001B3ull;
        }
    }
    void Add(int v) { Add(static_cast<std::uint32_t>(v)); }
    // Hashes the exact bits without rounding, so even 0.0 and -0.0 count as different.
    void Add(float v) { Add(std::bit_cast<std::uint32_t>(v)); }
    std::uint64_t Value() const { return _h; }

private:
    std::uint64_t _h = 0xCBF29CE484222325ull;
};

}  // namespace

std::string BattleChecksum::Of(const engine::World& world) {
    return Of(world, world.GetTime().TimeSinceLevelLoad());
}

std::string BattleChecksum::Of(const engine::World& world, double battleSeconds) {
    Hash hash;
    hash.Add(static_cast<float>(battleSeconds));
    for (const UnitBaseManager* unit : world.FindAll<UnitBaseManager>()) {
        const engine::Vec3 p = unit->GetTransform().Position();
        hash.Add(p.x);
        hash.Add(p.y);
        const ::Health* health = unit->Health();
        hash.Add(health != nullptr ? health->CurrentHealth() : 0.0f);
        hash.Add(unit->currentState);
        hash.Add(unit->LaneIndex);
        hash.Add(unit->GetEntity().Layer());
    }
    if (const auto* tracker = world.FindFirst<UnitsCrossedTracker>(true)) {
        hash.Add(tracker->CurrentPlayerCrossedAmount());
        hash.Add(tracker->CurrentEnemyCrossedAmount);
    }
    // Sixteen digits and the closing zero; the format pads small values with leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}
