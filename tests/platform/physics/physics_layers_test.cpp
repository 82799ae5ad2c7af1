// Layer names and the collision matrix from content: the game's own file,
// and bad documents rejected whole with file and JSON path.
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/world.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicsLayers, GameFileNamesLayersAndKeepsTeamsFromTheirOwnShots) {
    engine::World world;
    const auto errors = engine::LoadPhysicsLayers(world, GAME_CONTENT_DIR "/physics/layers.json");
    // The streamed message is evaluated only when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    const int player = world.NameToLayer("Player");
    const int enemy = world.NameToLayer("Enemy");
    const int playerShot = world.NameToLayer("PlayerProjectile");
    // An unknown name gives -1, which must not reach the matrix as a layer number; a fatal
    // assertion stops the test before that.
    ASSERT_GE(player, 0);
    ASSERT_GE(enemy, 0);
    ASSERT_GE(playerShot, 0);
    const auto& matrix = engine::PhysicsWorld::Install(world).Layers();
    EXPECT_TRUE(matrix.Collides(player, enemy));
    EXPECT_TRUE(matrix.Collides(playerShot, enemy));
    // Both orders are asked, since a pair has to be ignored whichever layer comes first.
    EXPECT_FALSE(matrix.Collides(playerShot, player));
    EXPECT_FALSE(matrix.Collides(player, playerShot));
}

TEST(PhysicsLayers, IgnoredPairsStopMeetingBothWays) {
    engine::World world;
    // A name's place in the array is its layer number: Default is 0, A is 1 and B is 3. The blank
    // entry takes up number 2, so B does not move down.
    const auto doc = nlohmann::ordered_json::parse(
        R"({"layers": ["Default", "A", "", "B"], "ignore": [["A", "B"], ["B", "B"]]})");
    ASSERT_TRUE(engine::ApplyPhysicsLayers(world, doc, "layers.json").empty());
    EXPECT_EQ(world.LayerName(3), "B");
    EXPECT_EQ(world.LayerName(2), "");
    const auto& m = engine::PhysicsWorld::Install(world).Layers();
    // The file lists the pair once, as A then B, yet both orders stop colliding. Listing B with
    // itself keeps members of that layer apart, while pairs that are not listed still collide.
    EXPECT_FALSE(m.Collides(1, 3));
    EXPECT_FALSE(m.Collides(3, 1));
    EXPECT_FALSE(m.Collides(3, 3));
    EXPECT_TRUE(m.Collides(1, 1));
    EXPECT_TRUE(m.Collides(0, 3));
}

// One broken document with the full text of the first error it must give; the name becomes the
// test's suffix.
struct BadLayers {
    const char* name;
    const char* json;
    const char* expected;
};

class PhysicsLayersErrors : public ::testing::TestWithParam<BadLayers> {};

TEST_P(PhysicsLayersErrors, RejectTheWholeFileWithItsPath) {
    engine::World world;
    const auto errors = engine::ApplyPhysicsLayers(
        world, nlohmann::ordered_json::parse(GetParam().json), "content/physics/layers.json");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], GetParam().expected);
    // Several cases have a valid "A" ahead of the fault. In DuplicateName, for example, layer 0 is
    // fine and the error is at index 2, so finding "A" would mean that names were applied before
    // the whole document was checked.
    EXPECT_EQ(world.NameToLayer("A"), -1) << "nothing applied";
    // Find does not create a physics world, so null shows that the rejected document did not
    // install one either.
    EXPECT_EQ(engine::PhysicsWorld::Find(world), nullptr);
}

// The part after the file name is a path into the document with indices from 0: /ignore/0/1 is the
// second name of the first pair. GoogleTest accepts only letters, digits and underscores in the
// generated names.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsLayersErrors,
    ::testing::Values(
        BadLayers{"NoLayers", R"({"ignore": []})",
                  "content/physics/layers.json: /layers: expected an array of layer names"},
        BadLayers{"NameNotAString", R"({"layers": ["A", 3]})",
                  "content/physics/layers.json: /layers/1: expected a layer name (or \"\" for an "
                  "unused layer)"},
        BadLayers{"DuplicateName", R"({"layers": ["A", "B", "A"]})",
                  "content/physics/layers.json: /layers/2: \"A\" is already layer 0"},
        BadLayers{"UnknownLayerInPair", R"({"layers": ["A"], "ignore": [["A", "Ghost"]]})",
                  "content/physics/layers.json: /ignore/0/1: expected the name of a layer above"},
        BadLayers{"PairOfThree", R"({"layers": ["A"], "ignore": [["A", "A", "A"]]})",
                  "content/physics/layers.json: /ignore/0: expected a pair [layer, layer]"},
        BadLayers{"UnknownField", R"({"layers": ["A"], "matrix": []})",
                  "content/physics/layers.json: /matrix: unknown field"},
        BadLayers{"TooManyLayers",
                  R"({"layers": ["A","","","","","","","","","","","","","","","","",
                                 "","","","","","","","","","","","","","","","X"]})",
                  "content/physics/layers.json: /layers: at most 32 layers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsLayers, MissingFileIsReported) {
    engine::World world;
    const auto errors = engine::LoadPhysicsLayers(world, "/nonexistent/layers.json");
    // An unreadable file stops at one error, which has no JSON path because there is no document
    // to point into.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/nonexistent/layers.json: cannot be read");
}

}  // namespace
