// A fingerprint of a battle's state: every unit's position, health, state
// and lane, both crossing counts and the battle's time, hashed in scene
// order. Two runs with the same seed and the same input give the same text,
// frame for frame; any difference in the simulation changes it.
#pragma once

#include <string>

namespace engine {
class World;
}  // namespace engine

struct BattleChecksum {
    // 16 hex digits.
    static std::string Of(const engine::World& world);
    // The same with the battle's time given (the state as it stood at the
    // end of the last tick, seen from the start of the next).
    static std::string Of(const engine::World& world, double battleSeconds);
};
