// A world for tests: fixed 1/60 s frames, seeded randomness, a temporary data
// folder and no real backends. Battle and menu behaviour is tested by running
// real scenes in it for simulated seconds.
#pragma once

#include "platform/runtime/world.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <memory>

namespace testing_support {

class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestWorld(std::uint64_t seed = 1);
    virtual ~TestWorld();

    engine::World& World() { return *_world; }
    const std::filesystem::path& DataDir() const { return _dir.Path(); }

    void Step(int frames = 1);
    // Runs whole frames until at least seconds of real time have passed.
    void RunSeconds(double seconds);
    // Runs frames until done() holds or maxSeconds of real time passed;
    // returns whether it held.
    template <typename Pred>
    bool RunUntil(Pred done, double maxSeconds) {
        const double end = _world->GetTime().RealtimeSinceStartup() + maxSeconds;
        while (!done()) {
            if (_world->GetTime().RealtimeSinceStartup() >= end) {
                return false;
            }
            Step();
        }
        return true;
    }

private:
    TempDir _dir;
    std::unique_ptr<engine::World> _world;
};

}  // namespace testing_support
