// Bodies moving entities: impulses and forces, velocity, mass, write-back to
// the transform, and bodies made from templates.
#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_components.h"
#include "platform/runtime/entity_template.h"

#include <gtest/gtest.h>

namespace {

using engine::ForceMode2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using physics_test::PhysicsFixture;

class Rigidbodies : public PhysicsFixture {};

TEST_F(Rigidbodies, ImpulseTowardsMinusXMovesTheEntityThere) {
    auto* box = Box("Pushed", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic);
    auto* body = box->GetComponent<Rigidbody2D>();
    // Set before the impulse because the mass divides it: -5 / 2 gives the -2.5 checked below.
    body->SetMass(2.0f);
    StepPhysics();
    body->AddImpulse({-5, 0});
    // Read before another step runs, so an impulse has to change the velocity at once.
    EXPECT_NEAR(body->Velocity().x, -2.5f, 1e-4f);  // impulse / mass
    StepPhysics(10);
    // Ten steps of 0.02 s at -2.5 cover about -0.5, so the bound of -0.4 leaves some slack.
    EXPECT_LT(box->GetTransform().Position().x, -0.4f);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.0f, 1e-5f);
    // Compared without a tolerance: the write-back has to hand the transform the very value the
    // body holds.
    EXPECT_EQ(box->GetTransform().Position().x, body->Position().x);
}

TEST_F(Rigidbodies, ForceActsForOneStepAndOnlyOnDynamicBodies) {
    auto* dynamicBody = Box("Dynamic", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic)
                            ->GetComponent<Rigidbody2D>();
    auto* kinematicBody = Box("Kinematic", {0, 5}, {1, 1}, 0, false, RigidbodyType2D::Kinematic)
                              ->GetComponent<Rigidbody2D>();
    dynamicBody->AddForce({50, 0});
    // Impulse mode would show in the velocity of a dynamic body at once, yet the kinematic body
    // still has to read exactly 0 after the step.
    kinematicBody->AddForce({50, 0}, ForceMode2D::Impulse);
    StepPhysics();
    EXPECT_NEAR(dynamicBody->Velocity().x, 50.0f * 0.02f, 1e-4f);  // F/m · dt, mass 1
    EXPECT_EQ(kinematicBody->Velocity().x, 0.0f);
    StepPhysics();
    // No force was added for this step. Had the first one stayed in effect, the velocity would now
    // be 2 instead of 1.
    EXPECT_NEAR(dynamicBody->Velocity().x, 1.0f, 1e-4f);
}

TEST_F(Rigidbodies, DampingSlowsAndBodiesNeverSleep) {
    auto* body = Box("Unit", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic)
                     ->GetComponent<Rigidbody2D>();
    body->SetLinearDamping(5.0f);
    body->SetVelocity({3, 0});
    // Two seconds at damping 5 shrink the speed of 3 by a factor of roughly e^-10, far below the
    // 0.01 limit.
    StepPhysics(100);
    EXPECT_LT(body->Velocity().x, 0.01f);
    // Long at rest, a velocity set by the game still moves it at once.
    body->SetVelocity({-2, 0});
    // Damping goes off before the measured step, so the body covers the full -2 × 0.02 = -0.04.
    body->SetLinearDamping(0.0f);
    // The body drifted while it was slowing down, so only the difference to this position tells
    // what the last step did.
    const float before = body->Position().x;
    StepPhysics();
    EXPECT_NEAR(body->Position().x - before, -0.04f, 1e-4f);
}

TEST_F(Rigidbodies, FixedRotationKeepsTheTransformUnturnedAfterAnOffCentreHit) {
    auto* spinner = Box("Spinner", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic);
    auto* fixed = Box("Fixed", {0, 3}, {1, 1}, 0, false, RigidbodyType2D::Dynamic);
    fixed->GetComponent<Rigidbody2D>()->SetFixedRotation(true);
    // Each bullet flies 0.4 above the centre of its target, whose half height is 0.5, so it hits
    // near the top edge and produces a turning force. The two pairs are 3 units apart and do not
    // meet.
    auto* bulletA = Box("BulletA", {-2, 0.4f}, {0.2f, 0.2f}, 0, false, RigidbodyType2D::Dynamic);
    auto* bulletB = Box("BulletB", {-2, 3.4f}, {0.2f, 0.2f}, 0, false, RigidbodyType2D::Dynamic);
    bulletA->GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
    bulletB->GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
    // A bullet covers 0.4 a step and has a gap of 1.4 to close, so it hits in the fourth step and
    // the rest let the spinner turn.
    StepPhysics(20);
    // Only the amount of turning matters here, not its direction.
    EXPECT_GT(std::fabs(spinner->GetTransform().EulerAngles().z), 1.0f);
    EXPECT_EQ(fixed->GetTransform().EulerAngles().z, 0.0f);
}

TEST_F(Rigidbodies, WriteBackIsNotTakenForAGameMove) {
    // A body the game does not touch keeps its velocity-driven path: the
    // write-back of one step must not teleport it back or stop it.
    auto* body = Box("Walker", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic)
                     ->GetComponent<Rigidbody2D>();
    body->SetVelocity({1, 0});
    StepPhysics(50);
    // Fifty steps of 0.02 s make one second, so a speed of 1 ends at x = 1.
    EXPECT_NEAR(body->GetTransform().Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(Rigidbodies, ColliderWithoutABodyBelowARigidbodyMovesWithIt) {
    engine::Entity* unit = World().CreateEntity("Unit");
    // With no body type given, Box adds no Rigidbody2D, so the collider starts out attached to
    // none although it has a parent.
    auto* hitbox = Box("Hitbox", {0.5f, 0}, {1, 1}, 0, false, std::nullopt, unit);
    EXPECT_EQ(hitbox->AttachedRigidbody(), nullptr);
    auto* body = unit->AddComponent<Rigidbody2D>();  // added after: the collider moves onto it
    EXPECT_EQ(hitbox->AttachedRigidbody(), body);
    // A count of one shows that the collider's earlier body is gone and not merely unused.
    EXPECT_EQ(physics.BodyCount(), 1u);
    body->SetVelocity({2, 0});
    StepPhysics(10);
    // Ten steps at speed 2 move the body by 0.4, and the child's bounds follow from their start at
    // 0.5.
    EXPECT_NEAR(hitbox->Bounds().Center().x, 0.5f + 0.4f, 1e-3f);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(World(), {0.9f, 0}), hitbox);

    body->SetEnabled(false);  // the collider falls back to a static body of its own
    EXPECT_EQ(hitbox->AttachedRigidbody(), nullptr);
    // Losing the rigidbody must not take the collider out of the simulation; queries still have to
    // find it.
    EXPECT_TRUE(hitbox->IsSimulated());
    EXPECT_EQ(engine::Physics2D::OverlapPoint(World(), {0.9f, 0}), hitbox);
}

class RigidbodyTemplates : public PhysicsFixture {
protected:
    RigidbodyTemplates() : library(registry) { engine::RegisterPhysicsComponents(registry); }
    // Builds one instance and returns the field errors it logged.
    std::vector<std::string> Add(const char* json) {
        std::string error;
        library.Add("Unit", "units/Unit.json", engine::Template::Json::parse(json), error);
        // Capturing starts after the template was added, so the returned lines come from building
        // the instance alone.
        engine::LogCapture capture;
        unit = engine::Instantiate(World(), *library.Find("Unit"), {2, 1, 0});
        return capture.Lines();
    }
    // Set by Add; null until then.
    engine::Entity* unit = nullptr;
    // Must stay above library: members are built in the order of declaration, and library is built
    // from this one.
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library;
};

TEST_F(RigidbodyTemplates, FieldsAreReadFromTheTemplate) {
    // The collider comes first: it must still join the template's body.
    ASSERT_TRUE(Add(R"({"layer": "Enemy", "components": [
        {"type": "BoxCollider2D", "size": [0.8, 1.2], "offset": [0.1, 0.6], "isTrigger": true},
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "linearDamping": 0.5, "mass": 3,
         "fixedRotation": true}]})")
                    .empty());
    auto* box = unit->GetComponent<engine::BoxCollider2D>();
    auto* body = unit->GetComponent<Rigidbody2D>();
    EXPECT_EQ(box->Size(), Vec2(0.8f, 1.2f));
    EXPECT_EQ(box->Offset(), Vec2(0.1f, 0.6f));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->LinearDamping(), 0.5f);
    EXPECT_EQ(body->Mass(), 3.0f);
    EXPECT_TRUE(body->FixedRotation());
    EXPECT_EQ(box->AttachedRigidbody(), body);
    // One body in total: the collider that was read first did not keep one of its own.
    EXPECT_EQ(physics.BodyCount(), 1u);
    // The instance stands at (2, 1) and the offset is (0.1, 0.6), so this point is the centre of
    // the box. The mask also proves that the layer was read.
    EXPECT_EQ(engine::Physics2D::OverlapPoint(World(), {2.1f, 1.6f}, World().GetMask({"Enemy"})),
              box);
}

// One component with a single bad field. expectedError is the path below that component at which
// the error has to be reported.
struct BadField {
    const char* name;
    const char* component;
    const char* expectedError;
};

class RigidbodyTemplateErrors : public RigidbodyTemplates,
                                public ::testing::WithParamInterface<BadField> {};

TEST_P(RigidbodyTemplateErrors, NameTheFileAndPath) {
    const std::string json = std::string(R"({"components": [)") + GetParam().component + "]}";
    const auto errors = Add(json.c_str());
    // Exactly one error: a bad field must not set off further messages.
    ASSERT_EQ(errors.size(), 1u);
    // The closing colon pins the end of the path, as in "units/Unit.json/components/0/mass: ". The
    // index is 0 because the template holds just one component.
    const std::string where =
        std::string("units/Unit.json/components/0/") + GetParam().expectedError + ": ";
    EXPECT_NE(errors[0].find(where), std::string::npos) << errors[0];
}

// The name of each case becomes part of the test name, so it has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Physics, RigidbodyTemplateErrors,
    ::testing::Values(
        BadField{"UnknownBodyType", R"({"type": "Rigidbody2D", "bodyType": "Floaty"})", "bodyType"},
        BadField{"ZeroMass", R"({"type": "Rigidbody2D", "mass": 0})", "mass"},
        BadField{"NegativeSize", R"({"type": "BoxCollider2D", "size": [-1, 1]})", "size"},
        BadField{"TriggerNotABool", R"({"type": "BoxCollider2D", "isTrigger": 1})", "isTrigger"},
        BadField{"UnknownField", R"({"type": "BoxCollider2D", "radius": 1})", "radius"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
