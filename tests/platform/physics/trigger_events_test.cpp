// Trigger enter and exit: delivered after the step to both entities, filtered
// by the layer matrix, exits on disable, deactivate and destroy, enters again
// on re-enable, and callbacks that destroy or disable things mid-delivery.
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Collider2D;
using engine::RigidbodyType2D;
using physics_test::PhysicsFixture;

// Writes "Self+Other" on enter and "Self-Other" on exit.
class TriggerLog final : public engine::Component {
public:
    explicit TriggerLog(std::vector<std::string>& log) : _log(&log) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        _log->push_back(GetEntity().Name() + "+" + other.GetEntity().Name());
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit2D(Collider2D& other) override {
        _log->push_back(GetEntity().Name() + "-" + other.GetEntity().Name());
    }
    std::function<void(Collider2D&)> onEnter;

private:
    std::vector<std::string>* _log;
};

// Outlives the world: tearing the world down tells the last exits.
struct EventLog {
    std::vector<std::string> log;
};

class TriggerEvents : public EventLog, public PhysicsFixture {
public:
    // A walking unit (dynamic body) and a trigger area it stands in.
    void MakeUnitInArea(int unitLayer = 1, int areaLayer = 3) {
        unit = Box("Unit", {0, 0}, {1, 1}, unitLayer, false, RigidbodyType2D::Dynamic);
        area = Box("Area", {0.5f, 0}, {1, 1}, areaLayer, true);
        unitLog = unit->GetEntity().AddComponent<TriggerLog>(log);
        areaLog = area->GetEntity().AddComponent<TriggerLog>(log);
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    engine::BoxCollider2D* unit = nullptr;
    engine::BoxCollider2D* area = nullptr;
    TriggerLog* unitLog = nullptr;
    TriggerLog* areaLog = nullptr;
};

const std::vector<std::string> kEnter = {"Unit+Area", "Area+Unit"};
const std::vector<std::string> kExit = {"Unit-Area", "Area-Unit"};

TEST_F(TriggerEvents, EnterIsToldToBothAfterTheStepAndOnlyOnce) {
    MakeUnitInArea();
    EXPECT_TRUE(log.empty());  // nothing before a step ran
    StepPhysics();
    EXPECT_EQ(Take(), kEnter);
    StepPhysics(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerEvents, LeavingTheAreaTellsExitToBoth) {
    MakeUnitInArea();
    StepPhysics();
    Take();
    unit->GetComponent<engine::Rigidbody2D>()->SetVelocity({-20, 0});
    StepPhysics(5);
    EXPECT_EQ(Take(), kExit);
}

TEST_F(TriggerEvents, LayersThatDoNotMeetTellNothing) {
    engine::LayerCollisionMatrix layers;
    layers.SetCollides(1, 3, false);
    physics.SetLayers(layers);
    MakeUnitInArea(1, 3);
    StepPhysics(3);
    EXPECT_TRUE(log.empty());

    // A layer that meets the area does get told.
    unit->GetEntity().SetLayer(2);
    StepPhysics(2);
    EXPECT_EQ(Take(), kEnter);
}

TEST_F(TriggerEvents, ChangingTheMatrixEndsOverlapsBetweenLayersThatNoLongerMeet) {
    MakeUnitInArea(1, 3);
    StepPhysics();
    Take();
    engine::LayerCollisionMatrix layers;
    layers.SetCollides(1, 3, false);
    physics.SetLayers(layers);
    StepPhysics();
    EXPECT_EQ(Take(), kExit);
}

struct EndCase {
    const char* name;
    std::function<void(TriggerEvents&, engine::BoxCollider2D& unit)> end;
    std::vector<std::string> expected;
    std::function<void(TriggerEvents&, engine::BoxCollider2D& unit)> restore;
};

class TriggerExitOnEnd : public TriggerEvents, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerExitOnEnd, TellsExitsAtOnceAndEnterAgainOnReturn) {
    const EndCase& c = GetParam();
    MakeUnitInArea();
    StepPhysics();
    Take();
    c.end(*this, *unit);
    EXPECT_EQ(Take(), c.expected);
    StepPhysics(3);
    EXPECT_TRUE(log.empty()) << "no second exit, no enter while gone";
    if (c.restore) {
        c.restore(*this, *unit);
        EXPECT_TRUE(log.empty()) << "enters wait for the step";
        StepPhysics();
        EXPECT_EQ(Take(), kEnter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerExitOnEnd,
    ::testing::Values(
        EndCase{"ColliderDisabled", [](auto&, auto& u) { u.SetEnabled(false); }, kExit,
                [](auto&, auto& u) { u.SetEnabled(true); }},
        // The unit's own components hear the exit although its entity is going inactive.
        EndCase{"EntityDeactivated", [](auto&, auto& u) { u.GetEntity().SetActive(false); }, kExit,
                [](auto&, auto& u) { u.GetEntity().SetActive(true); }},
        EndCase{"ParentDeactivated",
                [](TriggerEvents& t, auto& u) {
                    engine::Entity* holder = t.World().CreateEntity("Holder");
                    u.GetEntity().SetParent(holder);
                    holder->SetActive(false);
                },
                kExit, [](auto&, auto& u) { u.GetEntity().Parent()->SetActive(true); }},
        EndCase{"EntityDestroyed",
                [](TriggerEvents& t, auto& u) {
                    t.World().Destroy(&u.GetEntity());
                    t.Step();  // destroys happen at the end of the frame
                },
                kExit, nullptr},
        EndCase{"ColliderComponentDestroyed",
                [](TriggerEvents& t, auto& u) {
                    t.World().Destroy(&u);
                    t.Step();
                },
                kExit, nullptr},
        EndCase{"BecameSolidAgainstSolidOnly",
                // The changed collider's side hears it first.
                [](TriggerEvents& t, auto&) { t.area->SetIsTrigger(false); },
                {"Area-Unit", "Unit-Area"},
                [](TriggerEvents& t, auto&) { t.area->SetIsTrigger(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerEvents, DisabledListenerHearsNothingButTheOtherSideDoes) {
    MakeUnitInArea();
    unitLog->SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Area+Unit"}));
}

TEST_F(TriggerEvents, CallbackThatDestroysWhatItTouchesGetsEveryExitAtTheEndOfTheFrame) {
    MakeUnitInArea();
    Box("Second", {0.6f, 0}, {1, 1}, 1, false, RigidbodyType2D::Dynamic)
        ->GetEntity()
        .AddComponent<TriggerLog>(log);
    areaLog->onEnter = [this](Collider2D& other) { World().Destroy(&other.GetEntity()); };
    StepPhysics();
    std::vector<std::string> got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got,
              (std::vector<std::string>{"Area+Second", "Area+Unit", "Area-Second", "Area-Unit",
                                        "Second+Area", "Second-Area", "Unit+Area", "Unit-Area"}));
    EXPECT_EQ(physics.BodyCount(), 1u);
}

TEST_F(TriggerEvents, CallbackThatDestroysTheOtherEntityImmediatelyIsSafe) {
    // A projectile area destroys what it touches on enter.
    MakeUnitInArea();
    engine::Entity* second =
        &Box("Second", {0.6f, 0}, {1, 1}, 1, false, RigidbodyType2D::Dynamic)->GetEntity();
    second->AddComponent<TriggerLog>(log);
    areaLog->onEnter = [this](Collider2D& other) { World().DestroyImmediate(&other.GetEntity()); };
    StepPhysics();
    // Whichever pair came first, the destroyed entity hears no more and the
    // area's later events only concern what still lives.
    for (const std::string& line : log) {
        EXPECT_TRUE(line.rfind("Area+", 0) == 0 || line.rfind("Unit+", 0) == 0 ||
                    line.rfind("Second+", 0) == 0)
            << line;
    }
    EXPECT_EQ(World().FindEntity("Unit"), nullptr);
    EXPECT_EQ(World().FindEntity("Second"), nullptr);
    StepPhysics(3);
    EXPECT_EQ(physics.BodyCount(), 1u);
}

TEST_F(TriggerEvents, CallbackThatDisablesTheOtherColliderStillPairsEveryEnterWithAnExit) {
    MakeUnitInArea();
    // The unit's first listener switches the area off mid-delivery: the enter
    // finishes for everyone, then everyone who heard it hears the exit.
    unitLog->onEnter = [this](Collider2D&) { area->SetEnabled(false); };
    unit->GetEntity().AddComponent<TriggerLog>(log);
    StepPhysics();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Unit+Area", "Unit+Area", "Area+Unit", "Area-Unit",
                                                "Unit-Area", "Unit-Area"}));
}

TEST_F(TriggerEvents, TriggerOnAChildTellsTheRigidbodyEntityToo) {
    engine::Entity* unitRoot = World().CreateEntity("Root");
    unitRoot->AddComponent<engine::Rigidbody2D>();
    unitRoot->AddComponent<TriggerLog>(log);
    auto* sensor = Box("Sensor", {0, 0}, {1, 1}, 0, true, std::nullopt, unitRoot);
    sensor->GetEntity().AddComponent<TriggerLog>(log);
    Box("Wall", {0.5f, 0}, {1, 1});
    StepPhysics();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Sensor+Wall", "Root+Wall"}));
}

}  // namespace
