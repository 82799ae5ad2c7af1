// Reading a service's behaviour from its member of services.json.
#include "platform/services/service_script.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace {

using engine::ServiceBehaviour;

// One JSON member and what must be read from it: mode, delay and operations are the expected
// values after any fallback.
struct MemberCase {
    const char* name;
    const char* json;
    ServiceBehaviour::Mode mode;
    float delay;
    std::vector<std::string> operations;
    const char* warning;  // a fragment of the only warning, or empty for none
};

class ServiceBehaviourMember : public ::testing::TestWithParam<MemberCase> {};

// A bad field costs only itself. The three values are checked even when a warning is expected, so
// a case also shows what the reader falls back to.
TEST_P(ServiceBehaviourMember, ReadsWhatItCanAndWarnsAboutTheRest) {
    const MemberCase& c = GetParam();
    // The second argument names the member, and it has to come back in the prefix of each warning
    // so that a user can find the entry to correct.
    const auto read =
        engine::ParseServiceBehaviour(nlohmann::ordered_json::parse(c.json), "signIn");
    EXPECT_EQ(read.behaviour.mode, c.mode);
    EXPECT_FLOAT_EQ(read.behaviour.delaySeconds, c.delay);
    EXPECT_EQ(read.behaviour.operations, c.operations);
    if (std::string(c.warning).empty()) {
        // The message after the check is evaluated only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    } else {
        // Has to be an ASSERT, since the lines below index the first warning.
        ASSERT_EQ(read.warnings.size(), 1u);
        EXPECT_NE(read.warnings[0].find(c.warning), std::string::npos) << read.warnings[0];
        EXPECT_NE(read.warnings[0].find("services: \"signIn\""), std::string::npos);
    }
}

// An unreadable mode falls back to Succeed, so a misspelt word never causes failures. In
// "NegativeDelay" the delay of -1 becomes 0 while the valid "fail" is kept, and
// "OperationsNotAList" likewise keeps the mode with an empty list. A bare string is not taken as
// shorthand for a mode.
INSTANTIATE_TEST_SUITE_P(
    Services, ServiceBehaviourMember,
    ::testing::Values(MemberCase{"Empty", R"({})", ServiceBehaviour::Mode::Succeed, 0, {}, ""},
                      MemberCase{"FailOnceWithDelay",
                                 R"({"mode": "fail-once", "delaySeconds": 2})",
                                 ServiceBehaviour::Mode::FailOnce,
                                 2,
                                 {},
                                 ""},
                      MemberCase{"FailSomeOperations",
                                 R"({"mode": "fail", "operations": ["open", "read"]})",
                                 ServiceBehaviour::Mode::Fail,
                                 0,
                                 {"open", "read"},
                                 ""},
                      MemberCase{"UnknownMode",
                                 R"({"mode": "sometimes"})",
                                 ServiceBehaviour::Mode::Succeed,
                                 0,
                                 {},
                                 "mode \"sometimes\""},
                      MemberCase{"NegativeDelay",
                                 R"({"mode": "fail", "delaySeconds": -1})",
                                 ServiceBehaviour::Mode::Fail,
                                 0,
                                 {},
                                 "delaySeconds -1"},
                      MemberCase{"OperationsNotAList",
                                 R"({"mode": "fail", "operations": "open"})",
                                 ServiceBehaviour::Mode::Fail,
                                 0,
                                 {},
                                 "operations"},
                      MemberCase{"NotAnObject",
                                 R"("fail")",
                                 ServiceBehaviour::Mode::Succeed,
                                 0,
                                 {},
                                 "expected an object"}),
    testing_support::CaseName());

// Calls are matched by operation name before the failure is spent. "open" is not listed, so it
// passes and leaves the failure waiting; the first "commit" takes it and the second passes. The
// script therefore carries state from one call to the next, and the order of these lines matters.
TEST(ServiceScript, FailOnceFailsOnlyTheFirstCallItAppliesTo) {
    engine::ServiceScript script({ServiceBehaviour::Mode::FailOnce, 0.0f, {"commit"}});
    EXPECT_FALSE(script.NextFails("open"));
    EXPECT_TRUE(script.NextFails("commit"));
    EXPECT_FALSE(script.NextFails("commit"));
}

}  // namespace
