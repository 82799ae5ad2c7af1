// The connectivity check against servers on 127.0.0.1, and the small
// animation and layer-mask tests other components rely on.
#include "presentation/utility_extensions.h"

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/runtime/entity.h"
#include "platform/storage/deployment_config.h"
#include "support/loopback_http.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <date/date.h>

#include <chrono>
#include <optional>

namespace {

using testing_support::LoopbackServer;

// An HTTP date `days` after the earliest date the check trusts, at 10:15.
std::string HttpDate(int days) {
    // The dates hang on the check's own lower limit, not on a fixed calendar day, so HttpDate(2)
    // stays two days on the accepted side wherever that limit lies.
    const auto moment = UtilityExtensions::EarliestTrustedDate() + std::chrono::days{days} +
                        std::chrono::hours{10} + std::chrono::minutes{15};
    // The conversion to sys_seconds fixes the precision at whole seconds, so %S prints two digits
    // and no fraction.
    return date::format("%a, %d %b %Y %H:%M:%S GMT", std::chrono::sys_seconds{moment});
}

// Starts the check from a component of its own, as a shop would.
class Checker final : public engine::Component {};

// What the callback was given. Check() wraps it in an optional, so a callback that never ran can
// be told apart from one that reported failure.
struct Outcome {
    std::string response;
    bool success = false;
};

// Tests first publish an address with Configure(), then let Check() run the routine on the checker
// component until its callback has fired. The routes must be on the server before Check() sends
// its request.
class ConnectivityTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    ConnectivityTest() {
        server.Server().Get("/dated", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", HttpDate(2));
            res.set_content("ok", "text/plain");
        });
        server.Server().Get(
            "/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        checker = World().CreateEntity("Shop")->AddComponent<Checker>();
    }
    // The table tests call this once per case in the same world, so the check has to read the
    // newest configuration each time. The short default timeout keeps the case that never answers
    // from holding up the run.
    void Configure(const std::string& url, float timeout = 0.5f) {
        World().AddService(std::make_unique<engine::DeploymentConfig>(
            nlohmann::ordered_json{{UtilityExtensions::kConnectivityUrlKey, url},
                                   {UtilityExtensions::kConnectivityTimeoutKey, timeout}}));
    }
    // The callback writes into a local of this function through a reference, so the world is
    // stepped here, before returning. An empty result means that no answer came, and callers
    // assert on that before they read it.
    std::optional<Outcome> Check() {
        std::optional<Outcome> out;
        checker->StartRoutine(UtilityExtensions(World()).CheckInternetConnection(
            [&out](const std::string& response, bool success) {
                out = Outcome{response, success};
            }));
        testing_support::StepUntilAnswered(World(), [&] { return out.has_value(); });
        return out;
    }

    LoopbackServer server;
    Checker* checker = nullptr;
};

TEST_F(ConnectivityTest, OnlyADatedAnswerCountsAsOnline) {
    // Declared outside the loop so that it is still listening when the last case asks for its
    // address.
    testing_support::SilentListener silent;
    struct Case {
        const char* name;
        std::string url;
        bool success;
        std::string response;  // exact on success, a fragment on failure
    };
    // The failure fragments "onnect" and "imed out" leave out their first letter, so they match
    // whether or not the message starts with a capital.
    const Case cases[] = {
        {"200 with a date", server.Url("/dated"), true, HttpDate(2)},
        {"server error", server.Url("/broken"), false, "HTTP status 500"},
        {"refused", testing_support::RefusingUrl(), false, "onnect"},
        {"never answers", silent.Url(), false, "imed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.url);
        const std::optional<Outcome> out = Check();
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->success, c.success);
        if (c.success) {
            // On success the response is the text of the Date header and not the body, which would
            // be "ok".
            EXPECT_EQ(out->response, c.response);
        } else {
            EXPECT_NE(out->response.find(c.response), std::string::npos) << out->response;
        }
    }
}

TEST_F(ConnectivityTest, AnAnswerWithoutADateProvesNothing) {
    server.Server().Get("/undated", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    // httplib adds no date header of its own.
    Configure(server.Url("/undated"));
    // This answer has status 200 and a body, so the missing header is the one thing that can make
    // it fail.
    const auto out = Check();
    ASSERT_TRUE(out.has_value());
    EXPECT_FALSE(out->success);
    EXPECT_EQ(out->response, "the answer has no date header");
}

TEST_F(ConnectivityTest, OnlyAWellFormedPlausibleDateIsTrusted) {
    struct Case {
        const char* name;
        std::string header;
        bool success;
        const char* fragment;
    };
    // The rows for 2230 and 9999 carry the right weekday, so neither is refused for that reason. 6
    // November 2094 is a Saturday, which makes "Mon" the only error in its row. The asctime form
    // pads a one-digit day with a second space.
    const Case cases[] = {
        {"fixed form", HttpDate(1), true, ""},
        {"obsolete asctime form", "Sun Nov  6 08:49:37 2095", true, ""},
        {"not a date", "yesterday", false, "is not an HTTP date"},
        {"ISO form", "2030-01-05T10:00:00Z", false, "is not an HTTP date"},
        {"wrong weekday", "Mon, 06 Nov 2094 08:49:37 GMT", false, "is not an HTTP date"},
        {"before the program was built", "Sun, 06 Nov 1994 08:49:37 GMT", false,
         "is not a plausible date"},
        {"absurdly far ahead", "Fri, 01 Jan 2230 00:00:00 GMT", false, "is not a plausible date"},
        {"beyond any clock", "Fri, 31 Dec 9999 23:59:59 GMT", false, "is not an HTTP date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a path of its own, "/case0", "/case1" and so on, because httplib tries
        // handlers in the order they were added and a reused path would be answered by the first
        // case.
        const std::string path = std::string("/case") + std::to_string(&c - cases);
        // The handler captures its own copy, since it runs later on the server's side and must not
        // depend on the loop's variables.
        const std::string header = c.header;
        server.Server().Get(path, [header](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", header);
            res.set_content("ok", "text/plain");
        });
        Configure(server.Url(path));
        const std::optional<Outcome> out = Check();
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->success, c.success) << out->response;
        if (c.success) {
            EXPECT_EQ(out->response, c.header);
        } else {
            EXPECT_NE(out->response.find(c.fragment), std::string::npos) << out->response;
        }
    }
}

TEST_F(ConnectivityTest, NoConfiguredAddressFailsAtOnce) {
    bool called = false;
    // Starts as true, so the false expected below can only have come from the callback.
    bool success = true;
    checker->StartRoutine(
        UtilityExtensions(World()).CheckInternetConnection([&](const std::string&, bool ok) {
            called = true;
            success = ok;
        }));
    // Nothing steps the world between StartRoutine and this line: the callback has to run inside
    // the call itself.
    EXPECT_TRUE(called);
    EXPECT_FALSE(success);
}

TEST_F(ConnectivityTest, ACallerHiddenBeforeTheAnswerIsNotCalledBack) {
    Configure(server.Url("/dated"));
    bool called = false;
    checker->StartRoutine(UtilityExtensions(World()).CheckInternetConnection(
        [&](const std::string&, bool) { called = true; }));
    // The entity is switched off while the request is under way, so the answer still arrives but
    // finds its caller hidden.
    checker->GetEntity().SetActive(false);
    auto& client = engine::HttpClient::Of(World());
    testing_support::StepUntilAnswered(World(), [&] { return client.InFlight() == 0; });
    // Two more frames after the last request has ended, so that a callback delivered late would
    // still be caught.
    Step(2);
    EXPECT_FALSE(called);
}

TEST(UtilityExtensionsTest, AnimationIsFinishedInTheLastTenthOfEachCycle) {
    testing_support::TestWorld w;
    engine::Entity* e = w.World().CreateEntity("Unit");
    auto* animator = e->AddComponent<engine::Animator>();
    engine::Sprite frame;
    engine::AnimationClip clip;
    clip.name = "Attack";
    // Only the number of frames matters here, so one sprite stands in all four places.
    clip.frames = {&frame, &frame, &frame, &frame};
    clip.frameRate = 4.0f;  // one second a pass
    animator->AddClip(clip);
    UtilityExtensions u(w.World());
    struct Case {
        float seconds;
        bool finished;
    };
    // The seconds are steps that add up. At 1.95 the second pass is 0.95 through, past 0.9, so it
    // counts as finished; at 2.5 the third pass is at 0.5 and it does not. Whole passes must
    // therefore be dropped before the comparison.
    for (const Case& c : {Case{0.5f, false}, Case{1.45f, true}, Case{0.55f, false}}) {
        animator->Advance(c.seconds);  // 0.5, 1.95, 2.5
        EXPECT_EQ(u.IsAnimationFinished(*animator), c.finished) << animator->NormalizedTime();
    }
}

TEST(UtilityExtensionsTest, AnimationLengthByClipNameAndZeroWithAnErrorForNone) {
    testing_support::TestWorld w;
    auto* animator = w.World().CreateEntity("Unit")->AddComponent<engine::Animator>();
    engine::Sprite frame;
    engine::AnimationClip walk{"Move", {&frame, &frame}, 4.0f};
    engine::AnimationClip die{"Die", {&frame, &frame, &frame}, 2.0f};
    animator->AddClip(walk);
    animator->AddClip(die);
    UtilityExtensions u(w.World());
    // Length is frames divided by frame rate: 3 / 2 = 1.5 for "Die", against 2 / 4 = 0.5 for
    // "Move", so picking the wrong clip would show.
    EXPECT_FLOAT_EQ(u.GetAnimationLength("Die", *animator), 1.5f);
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(u.GetAnimationLength("Jump", *animator), 0.0f);
    EXPECT_TRUE(log.Contains("animation clip not found"));
}

TEST(UtilityExtensionsTest, ContainsTestsOneBitOfTheMask) {
    testing_support::TestWorld w;
    UtilityExtensions u(w.World());
    // The second argument of Contains is a bit number and not a mask: layer 8 is the value 256.
    const std::uint32_t onlyEight = 1u << 8;
    EXPECT_TRUE(u.Contains(onlyEight, 8));
    EXPECT_FALSE(u.Contains(onlyEight, 9));
    EXPECT_TRUE(u.Contains(0xffffffffu, 31));
    // Bits run from 0 to 31. Shifting a 32-bit value by 32 or by -1 is undefined in C++, so these
    // numbers have to be answered with false without relying on the shift.
    EXPECT_FALSE(u.Contains(0xffffffffu, 32));
    EXPECT_FALSE(u.Contains(0xffffffffu, -1));
}

}  // namespace
