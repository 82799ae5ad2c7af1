// Scene loading: deferred to the end of the frame, survivors kept, the
// scene-changed event, and time since the scene was loaded.
#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

// Counts destructions over all its instances, so a test can tell how many objects a scene change
// took without keeping pointers to entities that are gone.
class Counter final : public engine::Component {
public:
    // Static, so the count carries over from one test to the next; the fixture's constructor has
    // to zero it.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Looks for an entity that its scene creates after it, so the lookup succeeds only if Awake waits
// until the builder has returned.
struct FindsNeighbour final : engine::Component {
    static inline bool found = false;
    void Awake() override { found = GetWorld().FindEntity("Later") != nullptr; }
};

class SceneTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    SceneTest() {
        Counter::destroyed = 0;
        auto& scenes = World().Scenes();
        scenes.Register(0, "Startup", [](engine::World& w) {
            w.CreateEntity("StartupThing")->AddComponent<Counter>();
            engine::Entity* manager = w.CreateEntity("Manager");
            manager->AddComponent<Counter>();
            // Of the two Counters built here, this one outlives the next load, which leaves
            // StartupThing's as the one to be destroyed.
            w.DontDestroyOnLoad(manager);
        });
        scenes.Register(1, "Menu", [](engine::World& w) {
            w.CreateEntity("MenuThing")->AddComponent<Counter>();
        });
        subscription = scenes.OnSceneChanged.Subscribe(
            [this](int from, int to) { changes.emplace_back(from, to); });
    }
    std::vector<std::pair<int, int>> changes;
    // Declared after changes, so it is destroyed first, while the vector its handler writes to
    // still exists.
    engine::Subscription subscription;
};

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrame) {
    World().Scenes().LoadScene(0);
    // -1 means no scene is active yet; the call has queued the load but not run it.
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), -1);
    Step();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), 0);
    EXPECT_NE(World().FindEntity("StartupThing"), nullptr);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-1, 0}}));
}

TEST_F(SceneTest, SurvivorsStayAndTheRestIsDestroyed) {
    World().Scenes().LoadScene(0);
    Step();
    World().Scenes().LoadScene(1);
    Step();
    EXPECT_EQ(World().FindEntity("StartupThing"), nullptr);
    EXPECT_NE(World().FindEntity("Manager"), nullptr);
    EXPECT_NE(World().FindEntity("MenuThing"), nullptr);
    // Three Counters were built over the two loads, and StartupThing's alone is gone.
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_EQ(changes.back(), std::make_pair(0, 1));
}

TEST_F(SceneTest, UnknownSceneIsIgnoredWithALogLine) {
    engine::LogCapture log;
    World().Scenes().LoadScene(7);
    Step();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), -1);
    EXPECT_TRUE(log.Contains("Scene 7"));
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsWithEachScene) {
    World().Scenes().LoadScene(0);
    RunSeconds(1.0);
    // About a second has passed in scene 0, so a clock that was not reset would read about 1.0
    // below instead of 0.
    World().Scenes().LoadScene(1);
    Step();
    EXPECT_NEAR(World().GetTime().TimeSinceLevelLoad(), 0.0, 1e-9);
    RunSeconds(0.5);
    EXPECT_NEAR(World().GetTime().TimeSinceLevelLoad(), 0.5, 1e-6);
}

TEST_F(SceneTest, SceneObjectsAwakeAfterTheWholeSceneIsBuilt) {
    World().Scenes().Register(2, "Battle", [](engine::World& w) {
        // An Awake run inside AddComponent would come before Later exists and leave found false.
        w.CreateEntity("First")->AddComponent<FindsNeighbour>();
        w.CreateEntity("Later");
    });
    World().Scenes().LoadScene(2);
    Step();
    EXPECT_TRUE(FindsNeighbour::found);
}

}  // namespace
