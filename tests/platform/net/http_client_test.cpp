// The HTTP client over a local server: answers arrive on the main thread
// with the final answer's headers, error statuses and oversized bodies fail,
// and a client destroyed mid-request neither hangs nor calls back.
#include "platform/net/http_client.h"

#include "support/loopback_http.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::StepUntilAnswered;

// Gives each test a local server and a world whose client talks to it. Tests register their
// handlers on the server first, then call Get, which blocks by stepping the world.
class HttpClientTest : public ::testing::Test {
protected:
    // Sends one GET and steps frames until it is answered.
    HttpResponse Get(HttpRequest request) {
        bool arrived = false;
        HttpResponse out;
        std::thread::id calledOn;
        HttpClient::Of(world).Get(std::move(request), [&](const HttpResponse& r) {
            out = r;
            arrived = true;
            calledOn = std::this_thread::get_id();
        });
        EXPECT_TRUE(StepUntilAnswered(world, [&] { return arrived; }));
        // The callback must run on the thread that steps the world. If no answer came, calledOn is
        // still the default id, which belongs to no running thread, so this check fails too.
        EXPECT_EQ(calledOn, std::this_thread::get_id());
        return out;
    }
    // Declared before the world, so it is destroyed after it: the client's worker is joined while
    // the server still exists.
    LoopbackServer server;
    engine::World world;
};

TEST_F(HttpClientTest, AnswerCarriesStatusBodyAndHeadersInAnyCase) {
    server.Server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Served-By", "loopback");
        res.set_content("hello", "text/plain");
    });
    const HttpResponse r = Get({server.Url("/page")});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    // Both look-ups differ in case from the "X-Served-By" that was sent. The value_or turns an
    // absent header into an ordinary mismatch instead of an exception.
    EXPECT_EQ(r.Header("x-served-by").value_or(""), "loopback");
    EXPECT_EQ(r.Header("X-SERVED-BY").value_or(""), "loopback");
    EXPECT_FALSE(r.Header("missing").has_value());
}

TEST_F(HttpClientTest, HeadersAreTheFinalAnswersAfterARedirect) {
    server.Server().Get("/old", [](const httplib::Request&, httplib::Response& res) {
        // Only the redirect carries this header, so finding it in the result would mean that
        // headers of both answers had been mixed.
        res.set_header("X-Hop", "first");
        res.set_redirect("/new");
    });
    server.Server().Get("/new", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("moved", "text/plain");
    });
    const HttpResponse r = Get({server.Url("/old")});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "moved");
    EXPECT_FALSE(r.Header("x-hop").has_value());
}

TEST_F(HttpClientTest, ErrorStatusesAndOversizedBodiesFail) {
    server.Server().Get("/missing",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "text/plain");
    });
    const HttpResponse missing = Get({server.Url("/missing")});
    // A 404 is a complete answer, so the status is still filled in although ok is false.
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "HTTP status 404");

    HttpRequest big{server.Url("/big")};
    // The limit belongs to this one request; the 4096-byte body is well past it.
    big.maxBodyBytes = 1000;
    const HttpResponse tooBig = Get(big);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_NE(tooBig.error.find("longer than 1000 bytes"), std::string::npos);
}

TEST_F(HttpClientTest, SchemesOtherThanHttpAreRefused) {
    const HttpResponse r = Get({"file:///etc/passwd"});
    EXPECT_FALSE(r.ok);
    // An empty body shows that no local file was read through the client.
    EXPECT_TRUE(r.body.empty());
}

TEST(HttpClientShutdown, DestroyingTheWorldMidRequestCancelsWithoutCallingBack) {
    // The listener and the flag live outside the inner block, so both outlive the world and the
    // callback's reference stays valid during its destruction.
    testing_support::SilentListener silent;
    bool called = false;
    {
        engine::World world;
        HttpClient::Of(world).Get({silent.Url()}, [&](const HttpResponse&) { called = true; });
        world.Step(1.0f / 60.0f);
    }  // joins the worker: the 15 s time-out is not waited for
    // Checked after the world is gone, so a callback made during destruction would be caught as
    // well.
    EXPECT_FALSE(called);
}

}  // namespace
