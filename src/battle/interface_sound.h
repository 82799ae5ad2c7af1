// Interface sounds the battle asks for (a unit across a border, the end of a
// battle) and the seam they are played through: whatever plays interface
// sounds (the audio manager) registers itself as the world's InterfaceAudio
// service. Without one the call does nothing, so battles run silent in tests.
// Values match the audio manager's interface sound table.
#pragma once

#include <cstdint>

namespace engine {
class World;
}  // namespace engine

enum class InterfaceSound : std::int32_t {
    Click = 0,
    GoBackClick = 1,
    ShieldClick = 2,
    ArmyClick = 3,
    LevelClick = 4,
    Shop = 5,
    Positive = 6,
    Failure = 7,
    UnitLaneClick = 8,
    PlaceableItemLaneClick = 9,
    LevelWon = 10,
    LevelLost = 11,
    Star = 12,
    Whoosh = 13,
    AdPopup = 14,
    AdPopupWatched = 15,
    LevelStartBoostClick = 16,
};

class InterfaceAudio {
public:
    virtual ~InterfaceAudio() = default;
    virtual void PlaySound(InterfaceSound sound) = 0;
};

void PlayInterfaceSound(engine::World& world, InterfaceSound sound);
