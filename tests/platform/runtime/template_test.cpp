// Entity templates: building trees with component fields, references inside
// the tree, and the reports that bad templates give.
#include "platform/runtime/entity_template.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Has one field for each kind of value the tests put in a template: numbers, a list, a colour, a
// link to another template and a reference into the entity's own tree.
class Mover final : public engine::Component {
public:
    float speed = 1.0f;
    int level = 1;
    std::vector<int> damage;
    engine::Color tint;
    // Points at another template, found by its name in the library; the test expects the very
    // object that Find returns, not a copy.
    const engine::Template* projectile = nullptr;
    engine::Ref<engine::Entity> muzzle;
    bool awakeSawSpeed = false;

    // 3.5 is the speed the Knight template sets and is exact in a float, so == is reliable. Had
    // Awake run before the fields were read, speed would still be 1 and the flag false.
    void Awake() override { awakeSawSpeed = speed == 3.5f; }
    void ReadFields(engine::FieldReader& f) override {
        // The names read here are the keys a template may use for this component: "sped" matches
        // none of them and is reported as an unknown field.
        f.Read("speed", speed);
        f.Read("level", level);
        f.Read("damage", damage);
        f.Read("tint", tint);
        f.Read("projectile", projectile);
        f.Read("muzzle", muzzle);
    }
};

// Counts its Awake calls in a static that no test resets. The check for zero holds because no
// other test creates this component.
struct Loud final : engine::Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class TemplateTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    TemplateTest() : library(registry) {
        registry.Register<Mover>("Mover");
        // Gives "Units" a number, so a template can name the layer and the entity gets 8. "Clouds"
        // is never named here, which is what makes the BadLayer case fail.
        World().SetLayerName(8, "Units");
    }
    // Parses and stores a template under the file label name + ".json", the prefix of the paths in
    // reports. The check is an EXPECT because ASSERT needs a function that returns void.
    const engine::Template& Add(const char* name, const char* json) {
        std::string error;
        EXPECT_TRUE(library.Add(name, std::string(name) + ".json", Json::parse(json), error))
            << error;
        return *library.Find(name);
    }
    // Members are built in declaration order, so the registry has to stand above the library that
    // is constructed from it.
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library;
};

TEST_F(TemplateTest, InstantiateBuildsTheTreeWithFieldsBeforeAwake) {
    Add("Arrow", R"({"name": "Arrow"})");
    // The JSON has no "name", so the entity takes the name the template was added under, Knight.
    const auto& knight = Add("Knight", R"({
        "tag": "Player", "layer": "Units", "scale": [2, 2, 1],
        "components": [{"type": "Mover", "speed": 3.5, "level": 2, "damage": [1, 2, 3],
                        "tint": "#FF000080", "projectile": "Arrow", "muzzle": "Body/Muzzle"}],
        "children": [{"name": "Body", "children": [{"name": "Muzzle", "position": [0.5, 0]}]}]
    })");
    engine::Entity* e = engine::Instantiate(World(), knight, {1, 2, 0}, {0, 180, 0});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Name(), "Knight");
    EXPECT_EQ(e->Tag(), "Player");
    EXPECT_EQ(e->Layer(), 8);
    EXPECT_EQ(e->FindChild("Body")->Layer(), 8) << "children inherit the layer";
    auto* mover = e->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->awakeSawSpeed);
    EXPECT_EQ(mover->level, 2);
    EXPECT_EQ(mover->damage, (std::vector<int>{1, 2, 3}));
    // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(mover->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(mover->projectile, library.Find("Arrow"));
    // The path "Body/Muzzle" starts at the entity that carries the component, and the reference
    // leads to the new instance's own child.
    EXPECT_EQ(mover->muzzle.Get(), e->FindChild("Body/Muzzle"));
    EXPECT_FLOAT_EQ(e->GetTransform().Position().x, 1.0f);
    // Turned to face left: the muzzle half a unit ahead, scaled by 2, sits at x = 0.
    EXPECT_NEAR(mover->muzzle->GetTransform().Position().x, 0.0f, 1e-5f);
}

// One faulty template and a part of the message it must cause. The name serves as template name,
// file label and test name, so it must be unique and made of letters and digits.
struct BadTemplate {
    const char* name;
    const char* json;
    const char* expected;
};

class TemplateReports : public TemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(TemplateReports, NameTheFileAndPath) {
    // Add itself accepts these templates, as its own check demands; the faults come out in
    // Validate.
    Add(GetParam().name, GetParam().json);
    const auto errors = library.Validate(World());
    ASSERT_FALSE(errors.empty());
    // Compares the first error alone and looks for a substring, so text around the expected part
    // may change freely.
    EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
    // Validate builds its trial instances in the world it is given, so any it left behind would
    // show up as roots here.
    EXPECT_EQ(World().RootCount(), 0u) << "trial instances are cleaned up";
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, TemplateReports,
    ::testing::Values(
        BadTemplate{"UnknownType", R"({"components": [{"type": "Nope"}]})",
                    "UnknownType.json/components/0/type: unknown component type \"Nope\""},
        BadTemplate{"WrongFieldType", R"({"components": [{"type": "Mover", "speed": "fast"}]})",
                    "WrongFieldType.json/components/0/speed: expected a number"},
        BadTemplate{"UnknownField", R"({"components": [{"type": "Mover", "sped": 1}]})",
                    "UnknownField.json/components/0/sped: unknown field"},
        BadTemplate{"MissingTemplate",
                    R"({"components": [{"type": "Mover", "projectile": "Ghost"}]})",
                    "no template named \"Ghost\""},
        BadTemplate{"BadPath", R"({"components": [{"type": "Mover", "muzzle": "Nowhere"}]})",
                    "muzzle: nothing suitable at \"Nowhere\""},
        BadTemplate{"BadLayer", R"({"layer": "Clouds"})",
                    "BadLayer.json/layer: expected the name of a known layer"},
        BadTemplate{"BadArrayItem", R"({"components": [{"type": "Mover", "damage": [1, "two"]}]})",
                    "components/0/damage/1/v: expected an integer"}),
    [](const ::testing::TestParamInfo<BadTemplate>& info) { return info.param.name; });

TEST_F(TemplateTest, ValidationRunsNoHooks) {
    registry.Register<Loud>("Loud");
    Add("L", R"({"components": [{"type": "Loud"}]})");
    // The template is sound, so its trial instance is built in full and would have counted an
    // Awake if hooks ran.
    EXPECT_TRUE(library.Validate(World()).empty());
    EXPECT_EQ(Loud::awakes, 0);
}

TEST_F(TemplateTest, InactiveTemplateEntitiesStayAsleep) {
    const auto& t = Add("Half", R"({
        "components": [{"type": "Mover"}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "Mover"}]}]})");
    engine::Entity* e = engine::Instantiate(World(), t, {});
    EXPECT_FALSE(e->FindChild("Hidden")->ActiveInHierarchy());
    // The template makes two Movers. The plain search skips the one under the inactive Hidden and
    // finds 1; passing true includes inactive entities and finds 2.
    EXPECT_EQ(World().FindAll<Mover>().size(), 1u);
    EXPECT_EQ(World().FindAll<Mover>(true).size(), 2u);
}

}  // namespace
