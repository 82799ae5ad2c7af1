/*
 * Turns a platform name into a RuntimePlatform by exact, case-sensitive comparison: "iOS" gives
 * IPhonePlayer, while "ios" or an empty name falls through to Unknown, and the Editor values are
 * never returned.
 */
#include "platform/device/runtime_platform.h"

namespace engine {

RuntimePlatform PlatformFromName(std::string_view name) {
    if (name == "Android") {
        return RuntimePlatform::Android;
    }
    if (name == "iOS") {
        return RuntimePlatform::IPhonePlayer;
    }
    if (name == "Linux") {
        return RuntimePlatform::LinuxPlayer;
    }
    if (name == "Windows") {
        return RuntimePlatform::WindowsPlayer;
    }
    if (name == "Mac OS X") {
        return RuntimePlatform::OSXPlayer;
    }
    if (name == "Emscripten") {
        return RuntimePlatform::WebGLPlayer;
    }
    return RuntimePlatform::Unknown;
}

}  // namespace engine
