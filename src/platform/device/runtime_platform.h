// Which kind of machine the game runs on, for the few rules that differ
// (store links, back button hints, vibration). Detected from SDL's platform
// name by the desktop device; a plain enum, free to pass around.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class RuntimePlatform : std::int32_t {
    Unknown = 0,
    Android,
    IPhonePlayer,
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    WebGLPlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor,
};

// From SDL_GetPlatform()'s name ("Linux", "Android", "iOS", "Windows",
// "Mac OS X", "Emscripten"); anything else is Unknown.
RuntimePlatform PlatformFromName(std::string_view sdlPlatformName);

constexpr bool IsMobile(RuntimePlatform p) {
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

}  // namespace engine
