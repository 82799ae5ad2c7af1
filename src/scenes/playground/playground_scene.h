// The playground scene: a background, animated walkers, and crates pushed
// into a goal that counts them on screen. It exercises rendering,
// animation, physics, triggers and routines together in the real program.
#pragma once

namespace engine {
class World;
}

namespace playground {

void BuildPlaygroundScene(engine::World& world);

}  // namespace playground
