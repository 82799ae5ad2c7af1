// Order of lifecycle hooks through creation, activation, deactivation and
// destruction, including components on inactive children.
#include "platform/runtime/world.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Entity;

// Runs a World through short scripts and checks which component hooks fire and in what order.
// Recorder components append strings such as "A.Awake" to the vector that gLog points at, and the
// fixture aims gLog at its own log while it lives. The table cases take only a World, act on it
// and have the whole log compared with an expected sequence. The later tests step the fixture's
// world themselves, often calling Take() to drop the start-up entries before the part they check.
// The last few tests leave the log aside and check references, lookups, routines started from a
// hook, and transforms.
std::vector<std::string>* gLog = nullptr;

class Recorder final : public engine::Component {
public:
    // An empty tag means the entity's name is used, looked up again at each hook call. The table
    // cases rely on this: the name given to Make is the prefix in their expected strings.
    explicit Recorder(std::string tag = "") : _tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (!_quietUpdate) {
            Note("Update");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool _quietUpdate = false;

private:
    void Note(const char* hook) {
        // The fixture's destructor body clears gLog before its members and bases are torn down, so
        // a hook that runs during that teardown returns here instead of writing to a vector that
        // is already gone.
        if (gLog == nullptr) {
            return;
        }
        gLog->push_back((_tag.empty() ? GetEntity().Name() : _tag) + "." + hook);
    }
    std::string _tag;
};

class LifecycleTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    // The body runs after the bases and the log member are constructed, so the address refers to a
    // live vector.
    LifecycleTest() { gLog = &log; }
    ~LifecycleTest() override { gLog = nullptr; }
    // Hands over the entries so far and leaves the log empty. The vector object itself stays in
    // place, so gLog remains valid and later hooks go on filling it.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Steps = std::function<void(engine::World&)>;

// One row of the table. The name becomes the suffix of the GoogleTest test name, so it must be
// unique and made of characters allowed there. The expected list is the full log, so an extra hook
// fails the case just as a missing one does.
struct LifecycleCase {
    const char* name;
    Steps act;
    std::vector<std::string> expected;
};

class LifecycleOrder : public LifecycleTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, GivesTheHookSequence) {
    const LifecycleCase& c = GetParam();
    c.act(World());
    EXPECT_EQ(log, c.expected);
}

// The active flag is set before the component is added, and that order matters: with active false
// the Recorder joins an inactive entity and logs nothing, while with active true Awake and
// OnEnable are already logged when Make returns.
Entity* Make(engine::World& w, const char* name, Entity* parent = nullptr, bool active = true) {
    Entity* e = w.CreateEntity(name, parent);
    e->SetActive(active);
    e->AddComponent<Recorder>();
    return e;
}

// One frame of 1/60 s. The scripts are captureless lambdas that receive only the World, so they
// cannot call the fixture's own stepping helpers.
void Frame(engine::World& w) {
    w.Step(1.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, LifecycleOrder,
    ::testing::Values(LifecycleCase{"AddToActive",
                                    [](engine::World& w) {
                                        Make(w, "A");
                                        Frame(w);
                                        // The second frame shows that Start belongs to the first
                                        // one only: it adds just another Update.
                                        Frame(w);
                                    },
                                    {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}},
                      LifecycleCase{"InactiveNeverAwakes",
                                    [](engine::World& w) {
                                        Entity* a = w.CreateEntity("A");
                                        a->SetActive(false);
                                        a->AddComponent<Recorder>();
                                        Frame(w);
                                    },
                                    {}},
                      LifecycleCase{"ActivateLater",
                                    [](engine::World& w) {
                                        Entity* a = w.CreateEntity("A");
                                        a->SetActive(false);
                                        a->AddComponent<Recorder>();
                                        Frame(w);
                                        // The frame before this ran with the entity inactive and
                                        // logged nothing, so Awake is put off until the
                                        // activation, not lost.
                                        a->SetActive(true);
                                        Frame(w);
                                    },
                                    {"A.Awake", "A.OnEnable", "A.Start", "A.Update"}},
                      LifecycleCase{"DeactivateAndReactivate",
                                    [](engine::World& w) {
                                        Entity* a = Make(w, "A");
                                        Frame(w);
                                        a->SetActive(false);
                                        Frame(w);
                                        // Reactivation gives OnEnable again but neither Awake nor
                                        // Start, which run once in a component's life.
                                        a->SetActive(true);
                                        Frame(w);
                                    },
                                    {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.OnDisable",
                                     "A.OnEnable", "A.Update"}},
                      LifecycleCase{"DestroyRunsDisableThenDestroyAtFrameEnd",
                                    [](engine::World& w) {
                                        Entity* a = Make(w, "A");
                                        Frame(w);
                                        w.Destroy(a);
                                        // This marker separates the request from its effect. In
                                        // the expected log A.Update follows "requested", so the
                                        // entity still gets a full update in that frame, and
                                        // OnDisable and OnDestroy come after it. The last frame
                                        // shows that nothing is repeated.
                                        gLog->push_back("requested");
                                        Frame(w);
                                        Frame(w);
                                    },
                                    {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "requested",
                                     "A.Update", "A.OnDisable", "A.OnDestroy"}},
                      LifecycleCase{"DestroyInactiveSkipsDisable",
                                    [](engine::World& w) {
                                        Entity* a = Make(w, "A");
                                        // The single OnDisable in the expected log comes from this
                                        // call. The destroy then adds only OnDestroy, as the
                                        // component is already disabled. There is no Start because
                                        // no frame ran while the entity was active.
                                        a->SetActive(false);
                                        w.Destroy(a);
                                        Frame(w);
                                    },
                                    {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}},
                      LifecycleCase{"NeverAwokenGetsNoDestroy",
                                    [](engine::World& w) {
                                        Entity* a = Make(w, "A", nullptr, false);
                                        // A component that never had Awake gets no OnDestroy
                                        // either, so the two hooks stay paired and the log is
                                        // empty.
                                        w.Destroy(a);
                                        Frame(w);
                                    },
                                    {}},
                      LifecycleCase{"InactiveChildWaitsForItsOwnActivation",
                                    [](engine::World& w) {
                                        Entity* p = Make(w, "P");
                                        Entity* c = Make(w, "C", p, false);
                                        Frame(w);
                                        // Switching the parent off and on logs only P hooks, since
                                        // the child's own flag is still false. C wakes at its own
                                        // SetActive(true). In the next frame C.Start comes before
                                        // P.Update: pending Starts run ahead of the updates, while
                                        // P, already started, gets no second Start.
                                        p->SetActive(false);
                                        p->SetActive(true);
                                        c->SetActive(true);
                                        Frame(w);
                                    },
                                    {"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.OnDisable",
                                     "P.OnEnable", "C.Awake", "C.OnEnable", "C.Start", "P.Update",
                                     "C.Update"}},
                      LifecycleCase{"ChildUnderInactiveParentStaysAsleep",
                                    [](engine::World& w) {
                                        Entity* p = w.CreateEntity("P");
                                        p->SetActive(false);
                                        // The child's own flag is true, but its parent is
                                        // inactive, so adding the Recorder does not wake it.
                                        // Activating P later is enough to do so. P carries no
                                        // Recorder, hence only C entries.
                                        Make(w, "C", p);
                                        Frame(w);
                                        p->SetActive(true);
                                        Frame(w);
                                    },
                                    {"C.Awake", "C.OnEnable", "C.Start", "C.Update"}},
                      LifecycleCase{"DisabledComponentAwakesButIsNotEnabled",
                                    [](engine::World& w) {
                                        Entity* a = w.CreateEntity("A");
                                        auto* r = a->AddComponent<Recorder>();
                                        // The component was enabled when added, so Awake and
                                        // OnEnable are already logged and this call adds
                                        // OnDisable. Start is held back through the disabled frame
                                        // and runs only after the component is enabled again.
                                        r->SetEnabled(false);
                                        Frame(w);
                                        r->SetEnabled(true);
                                        Frame(w);
                                    },
                                    {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable",
                                     "A.Start", "A.Update"}},
                      LifecycleCase{"ConstructionDefersUntilTreeIsBuilt",
                                    [](engine::World& w) {
                                        {
                                            // While the scope lives, hooks are held back, so
                                            // "built" is logged first. When it closes, each
                                            // component gets Awake and OnEnable together, parent
                                            // before child. The inner braces are needed to close
                                            // it before the frame runs.
                                            engine::World::ConstructionScope scope(w);
                                            Entity* p = Make(w, "P");
                                            Make(w, "C", p);
                                            gLog->push_back("built");
                                        }
                                        Frame(w);
                                    },
                                    {"built", "P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable",
                                     "P.Start", "C.Start", "P.Update", "C.Update"}},
                      LifecycleCase{"DestroyParentTakesChildren",
                                    [](engine::World& w) {
                                        Entity* p = Make(w, "P");
                                        Make(w, "C", p);
                                        // Destroying the parent takes the child along at the end
                                        // of the frame. The hooks go by phase, not by entity: both
                                        // OnDisable calls come first, then both OnDestroy calls,
                                        // parent before child in each.
                                        w.Destroy(p);
                                        Frame(w);
                                    },
                                    {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start",
                                     "C.Start", "P.Update", "C.Update", "P.OnDisable",
                                     "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

TEST_F(LifecycleTest, ASleepingUpdateIsSkippedAndWakesInItsOwnPlace) {
    Entity* a = World().CreateEntity("A");
    Entity* b = World().CreateEntity("B");
    Entity* c = World().CreateEntity("C");
    a->AddComponent<Recorder>();
    auto* sleeper = b->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    Step();
    // Drops the Awake, OnEnable, Start and first Update entries, so the next comparison sees only
    // the frame in which B sleeps.
    Take();
    sleeper->SetUpdating(false);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "C.Update"}));
    // Components that come and go meanwhile move the list about.
    World().Destroy(a);
    // During the following step A is removed and D gets its Start, both while B sleeps. B must
    // still wake between its old neighbours, ahead of C, and not at the end behind D.
    World().CreateEntity("D")->AddComponent<Recorder>();
    Step();
    Take();
    sleeper->SetUpdating(true);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.Update", "C.Update", "D.Update"}));
}

TEST_F(LifecycleTest, RefsReadEmptyOnlyAfterTheDeferredDestroy) {
    Entity* a = Make(World(), "A");
    auto* r = a->GetComponent<Recorder>();
    engine::Ref<Entity> entityRef = a;
    engine::Ref<Recorder> componentRef = r;
    World().Destroy(a);
    // The destroy is only a request until the frame ends: the reference still reads as set and the
    // entity can be asked whether it is going. After the step both the entity's and the
    // component's references read empty.
    EXPECT_TRUE(entityRef);
    EXPECT_TRUE(a->IsBeingDestroyed());
    Step();
    EXPECT_FALSE(entityRef);
    EXPECT_FALSE(componentRef);
    // A new entity reusing the slot is not mistaken for the old one.
    Entity* b = World().CreateEntity("B");
    EXPECT_FALSE(entityRef);
    EXPECT_EQ(engine::Ref<Entity>(b).Get(), b);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    Entity* a = Make(World(), "A");
    a->GetComponent<Recorder>()->_quietUpdate = true;
    engine::Ref<Entity> ref = a;
    World().Destroy(a, 0.5f);
    // At 1/60 s a frame, 0.45 s is 27 frames and the 0.5 s delay is 30. The frozen stretch adds
    // nothing, so two more frames make 29 and the entity is still there, and the third reaches 30
    // and removes it.
    RunSeconds(0.45);
    EXPECT_TRUE(ref);
    World().GetTime().SetTimeScale(0.0f);
    RunSeconds(2.0);
    EXPECT_TRUE(ref) << "a delayed destroy stands still while time is frozen";
    World().GetTime().SetTimeScale(1.0f);
    Step(2);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateActsFromTheNextFrame) {
    struct Spawner final : engine::Component {
        void Update() override {
            // Without this flag each later frame would spawn another entity and the second
            // comparison would fail.
            if (!spawned) {
                spawned = true;
                gLog->push_back("spawn");
                // Awake and OnEnable of the new component run inside this call, in the middle of
                // the update pass. Its Start and first Update wait for the next frame, which keeps
                // the current pass to the components it began with.
                Make(GetWorld(), "New");
            }
        }
        bool spawned = false;
    };
    World().CreateEntity("S")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawn", "New.Awake", "New.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"New.Start", "New.Update"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheEntity) {
    Entity* a = Make(World(), "A");
    auto* r = a->GetComponent<Recorder>();
    // A component being destroyed still gets the Update of that frame, so without this an
    // "A.Update" would stand before OnDisable in the final comparison.
    r->_quietUpdate = true;
    Step();
    Take();
    World().Destroy(r);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(a->ComponentCount(), 0u);
}

TEST_F(LifecycleTest, LookupsOnEntityParentsChildrenAndScene) {
    struct Marker final : engine::Component {};
    Entity* root = World().CreateEntity("Root");
    Entity* mid = World().CreateEntity("Mid", root);
    Entity* leaf = World().CreateEntity("Leaf", mid);
    auto* top = root->AddComponent<Marker>();
    auto* deep = leaf->AddComponent<Marker>();
    // The upward search begins at the entity itself, so leaf finds its own Marker. Mid has none
    // and gets the one on root.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), deep);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), deep);
    // This hides leaf as well, though leaf's own flag is unchanged. From here on searches skip the
    // deep Marker and the path to leaf unless the extra argument true asks for inactive entities
    // too. Path() does not depend on activity.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), deep);
    EXPECT_EQ(World().FindAll<Marker>().size(), 1u);
    EXPECT_EQ(World().FindAll<Marker>(true).size(), 2u);
    EXPECT_EQ(World().FindEntity("Root/Mid/Leaf"), nullptr);
    EXPECT_EQ(World().FindEntity("Root/Mid/Leaf", true), leaf);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
}

TEST_F(LifecycleTest, APathThroughSiblingsOfOneNameTakesTheActiveOne) {
    // One panel per faction, all named alike, one shown at a time.
    Entity* map = World().CreateEntity("Map");
    Entity* first = World().CreateEntity("Panel", map);
    Entity* second = World().CreateEntity("Panel", map);
    Entity* firstMarker = World().CreateEntity("0", first);
    Entity* secondMarker = World().CreateEntity("0", second);
    first->SetActive(false);
    // Inactive entities are allowed here, yet the search prefers the shown Panel over the first
    // one by order. Only when both are hidden does creation order decide.
    EXPECT_EQ(World().FindEntity("Map/Panel/0", true), secondMarker);
    second->SetActive(false);
    EXPECT_EQ(World().FindEntity("Map/Panel/0", true), firstMarker) << "none shown: the first";
    first->SetActive(true);
    EXPECT_EQ(World().FindEntity("Map/Panel/0"), firstMarker);
}

TEST_F(LifecycleTest, AParentsOnEnableSeesItsShownChildrenActiveAndCanStartTheirRoutines) {
    // A card that starts its children's effects when it is shown.
    struct Effect final : engine::Component {
        engine::Routine Run() {
            ++runs;
            co_return;
        }
        int runs = 0;
    };
    struct Card final : engine::Component {
        void OnEnable() override {
            shownChildActive = shown->ActiveInHierarchy();
            hiddenChildActive = hidden->ActiveInHierarchy();
            // The activation must have reached the whole subtree before this hook runs, or the
            // effect's entity would still count as inactive and its routine would not start.
            effect->StartRoutine(effect->Run());
            hiddenEffect->StartRoutine(hiddenEffect->Run());
        }
        Entity* shown = nullptr;
        Entity* hidden = nullptr;
        Effect* effect = nullptr;
        Effect* hiddenEffect = nullptr;
        // Both flags start at the opposite of what the test expects, so it cannot pass if OnEnable
        // never ran.
        bool shownChildActive = false;
        bool hiddenChildActive = true;
    };
    Entity* root = World().CreateEntity("Card");
    // The root is inactive before Card is added, so OnEnable waits until the pointers below are
    // filled in. On an active root it would run inside AddComponent and dereference null.
    root->SetActive(false);
    auto* card = root->AddComponent<Card>();
    // The extra "Row" level makes Shown a grandchild, so the test covers activation below the
    // direct children.
    card->shown = World().CreateEntity("Shown", World().CreateEntity("Row", root));
    card->effect = card->shown->AddComponent<Effect>();
    card->hidden = World().CreateEntity("Hidden", root);
    card->hidden->SetActive(false);
    card->hiddenEffect = card->hidden->AddComponent<Effect>();

    root->SetActive(true);
    EXPECT_TRUE(card->shownChildActive);
    EXPECT_FALSE(card->hiddenChildActive);
    Step();
    EXPECT_EQ(card->effect->runs, 1);
    EXPECT_EQ(card->hiddenEffect->runs, 0) << "routines never run on hidden entities";
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPosition) {
    Entity* a = World().CreateEntity("A");
    a->GetTransform().SetLocalPosition({2, 0, 0});
    Entity* b = World().CreateEntity("B");
    b->GetTransform().SetLocalPosition({5, 1, 0});
    // The world position stays at x = 5, so the local x becomes 5 - 2 = 3.
    b->SetParent(a);
    EXPECT_FLOAT_EQ(b->GetTransform().Position().x, 5.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().x, 3.0f);
    // The half turn takes the child's local x offset of 3 to -3, so its world x is 2 - 3 = -1. The
    // checks allow a small tolerance because the rotation is not exact in floats.
    a->GetTransform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_NEAR(b->GetTransform().Position().x, -1.0f, 1e-5f) << "a turn about y mirrors children";
    EXPECT_NEAR(b->GetTransform().Right().x, -1.0f, 1e-5f);
}

}  // namespace
