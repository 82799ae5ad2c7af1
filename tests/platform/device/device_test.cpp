// Device: which links may open, quitting, vibration and platform detection.
#include "platform/device/desktop_device.h"
#include "platform/device/null_device.h"
#include "platform/device/web_url.h"

#include "platform/core/log.h"
#include "support/case_name.h"
#include "support/test_world.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::NullDevice;
using engine::RuntimePlatform;

// One row of the URL table. The flag decides three checks in the test body: the result of OpenUrl,
// whether the URL is recorded, and whether a refusal is logged.
struct UrlCase {
    std::string url;
    bool opens;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// UrlCase. PrintToString quotes and escapes the text, which keeps the newline and the non-ASCII
// bytes of some rows readable in a failure message.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.url);
}

class WebUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebUrl, OpensOnlyWellFormedHttpAndHttps) {
    const UrlCase& c = GetParam();
    NullDevice device;
    engine::LogCapture log;
    // On a mismatch the message carries what CheckWebUrl returns for the same URL.
    EXPECT_EQ(device.OpenUrl(c.url), c.opens) << engine::CheckWebUrl(c.url);
    // A refused URL must leave no trace in the record; an accepted one is recorded once.
    EXPECT_EQ(device.OpenedUrls().size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.Contains("Device: refused to open"), !c.opens);
}

// The refused rows each break one part of a URL: scheme, host, user info, port, brackets, escapes
// or length. Port 99999 is above the 65535 limit, "%4" is an escape cut short, and the last row is
// 20 characters of prefix plus kMaxWebUrlLength letters, so 20 over the limit.
INSTANTIATE_TEST_SUITE_P(
    Device, WebUrl,
    ::testing::Values(
        UrlCase{"https://example.com", true}, UrlCase{"http://example.com/path?q=1&r=2#top", true},
        UrlCase{"HTTPS://Shop.Example.co.uk:8443/a/b", true},
        UrlCase{"https://example.com/%E2%82%AC", true}, UrlCase{"http://127.0.0.1:8080/", true},
        UrlCase{"https://[2001:db8::1]/privacy", true}, UrlCase{"https://example.com?x", true},
        UrlCase{"", false}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"mailto:team@example.com", false},
        UrlCase{"ftp://example.com/file", false}, UrlCase{"example.com", false},
        UrlCase{"https:example.com", false}, UrlCase{"https://", false},
        UrlCase{"https:///path", false}, UrlCase{"https://exa mple.com", false},
        UrlCase{"https://example.com/a b", false}, UrlCase{"https://example.com/\n", false},
        UrlCase{"https://ex\xC3\xA4mple.com", false},
        UrlCase{"https://good.example@evil.example/", false},
        UrlCase{"https://example.com\\@evil.example", false},
        UrlCase{"https://example.com:99999", false}, UrlCase{"https://example.com:", false},
        UrlCase{"https://example.com:80x", false}, UrlCase{"https://a..b", false},
        UrlCase{"https://-bad.example", false}, UrlCase{"https://[::1", false},
        UrlCase{"https://[::1]x", false}, UrlCase{"https://example.com/%zz", false},
        UrlCase{"https://example.com/%4", false},
        UrlCase{"https://example.com/" + std::string(engine::kMaxWebUrlLength, 'a'), false}),
    // The URL's letters and digits, with the index because several URLs
    // differ only in punctuation.
    [](const auto& info) {
        // The first row is named Opens_, then the identifier made from its URL, then _0.
        // GoogleTest rejects duplicate names and punctuation in them.
        return std::string(info.param.opens ? "Opens_" : "Refuses_") +
               testing_support::Identifier(info.param.url) + "_" + std::to_string(info.index);
    });

// A well-formed URL whose opening fails differs from a refused one: the result is false in both
// cases, but here the attempt is still recorded.
TEST(Device, AFailedOpenIsReported) {
    NullDevice device;
    device.SetOpenSucceeds(false);
    EXPECT_FALSE(device.OpenUrl("https://example.com"));
    EXPECT_EQ(device.OpenedUrls().size(), 1u);
}

TEST(Device, QuitSetsTheFlagTheLoopReads) {
    testing_support::TestWorld w;
    // Registered under the base type engine::Device, because the lookup below asks for that type
    // and not for NullDevice.
    w.World().AddService<engine::Device>(std::make_unique<NullDevice>());
    auto* device = w.World().GetService<engine::Device>();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->QuitRequested());
    device->Quit();
    EXPECT_TRUE(device->QuitRequested());
}

// Two calls must count as two, and the platform given to the constructor is the one reported back.
TEST(Device, VibrationsAreRecorded) {
    NullDevice device(RuntimePlatform::Android);
    device.Vibrate();
    device.Vibrate();
    EXPECT_EQ(device.Vibrations(), 2);
    EXPECT_EQ(device.Platform(), RuntimePlatform::Android);
}

// Test machines have nothing that rumbles, so the desktop device says so.
TEST(DesktopDevice, WithoutHapticsVibrateLogsADebugLine) {
    engine::LogCapture log;
    // The log level is shared by the whole process, so it is saved here and put back on both ways
    // out of the test.
    const auto level = engine::Log().level();
    engine::SetLogLevel("debug");
    {
        // The inner scope destroys the device before the last check, which needs to see the haptic
        // subsystem after the destructor has run.
        engine::DesktopDevice device;
        device.Vibrate();
        // Asked only after Vibrate, when a haptic subsystem it started would be visible.
        // GTEST_SKIP returns from the test at once, so the level has to be restored before it.
        if (SDL_WasInit(SDL_INIT_HAPTIC) != 0 && SDL_NumHaptics() > 0) {
            engine::Log().set_level(level);
            GTEST_SKIP() << "this machine has a haptic device";
        }
    }
    engine::Log().set_level(level);
    EXPECT_TRUE(log.Contains("Vibrate"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u) << "the device lets go of haptics";
}

// The expected value is fixed, so this test holds only on Linux.
TEST(DesktopDevice, KnowsThisPlatform) {
    EXPECT_EQ(engine::DesktopDevice().Platform(), RuntimePlatform::LinuxPlayer);
}

struct PlatformCase {
    const char* name;
    RuntimePlatform platform;
};

class PlatformName : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformName, MapsToThePlatform) {
    EXPECT_EQ(engine::PlatformFromName(GetParam().name), GetParam().platform);
}

// The names are spelled as SDL_GetPlatform returns them. "Haiku" stands for a platform without a
// value of its own, which maps to Unknown.
INSTANTIATE_TEST_SUITE_P(Device, PlatformName,
                         ::testing::Values(PlatformCase{"Android", RuntimePlatform::Android},
                                           PlatformCase{"iOS", RuntimePlatform::IPhonePlayer},
                                           PlatformCase{"Linux", RuntimePlatform::LinuxPlayer},
                                           PlatformCase{"Windows", RuntimePlatform::WindowsPlayer},
                                           PlatformCase{"Mac OS X", RuntimePlatform::OSXPlayer},
                                           PlatformCase{"Emscripten", RuntimePlatform::WebGLPlayer},
                                           PlatformCase{"Haiku", RuntimePlatform::Unknown}),
                         [](const auto& info) {
                             // "Mac OS X" has spaces, which GoogleTest does not accept in a test
                             // name.
                             return testing_support::Identifier(info.param.name);
                         });

}  // namespace
