// The window and its renderer under SDL's offscreen video driver (what the
// tests run with), and the message the program shows without a display.
#include "platform/render/window.h"
#include "platform/render/sdl_render_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(Window, OpensAndItsRendererDrawsAtTheOutputSize) {
    ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    auto window = engine::Window::Create({.title = "Test", .size = {320, 180}});
    ASSERT_TRUE(window.Ok()) << window.Error();
    EXPECT_EQ(window.Value()->Size(), (engine::PixelSize{320, 180}));
    // Software drawing: the offscreen driver's GL stack leaks at exit, which
    // the leak checker would blame on the test. The GPU path is the same
    // calls through another SDL renderer.
    auto backend = engine::SdlRenderBackend::Create(
        {.window = window.Value().get(), .vsync = false, .software = true});
    ASSERT_TRUE(backend.Ok()) << backend.Error();
    EXPECT_EQ(backend.Value()->OutputSize(), (engine::PixelSize{320, 180}));
    backend.Value()->BeginFrame(engine::Color::Hex(0x204060));
    auto frame = backend.Value()->ReadPixels();
    ASSERT_TRUE(frame.Ok()) << frame.Error();
    EXPECT_EQ(frame.Value().Pixel(160, 90), (engine::Color32{0x20, 0x40, 0x60, 255}));
    backend.Value()->Present();
}

TEST(Window, WithoutADisplaySuggestsHeadless) {
    ScopedEnv none("SDL_VIDEODRIVER", "no-such-display");
    auto window = engine::Window::Create({});
    ASSERT_FALSE(window.Ok());
    EXPECT_NE(window.Error().find("no display"), std::string::npos) << window.Error();
    EXPECT_NE(window.Error().find("--headless"), std::string::npos) << window.Error();
}

TEST(Window, WindowedRendererNeedsAWindow) {
    auto backend = engine::SdlRenderBackend::Create({});
    ASSERT_FALSE(backend.Ok());
    EXPECT_NE(backend.Error().find("window"), std::string::npos) << backend.Error();
}

}  // namespace
