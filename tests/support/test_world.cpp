/*
 * Advances the world in frames of kFrame, by count or until its own clock has moved on far enough.
 */
#include "support/test_world.h"

namespace testing_support {

TestWorld::TestWorld(std::uint64_t seed)
    : _world(std::make_unique<engine::World>(engine::WorldOptions{seed, 0.02f})) {}

TestWorld::~TestWorld() = default;

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _world->Step(kFrame);
    }
}

void TestWorld::RunSeconds(double seconds) {
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one frame
    // too many.
    const double end = _world->GetTime().RealtimeSinceStartup() + seconds - 1e-9;
    while (_world->GetTime().RealtimeSinceStartup() < end) {
        Step();
    }
}

}  // namespace testing_support
