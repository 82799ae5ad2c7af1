/*
 * Carries out device requests through SDL: rumble, opening URLs, the platform name and the
 * clipboard. Haptics start up at the first vibration and stay open until destruction, while
 * clipboard calls go through the base class as well as SDL.
 */
#include "platform/device/desktop_device.h"

#include "platform/core/log.h"

#include <SDL.h>

namespace engine {

DesktopDevice::~DesktopDevice() {
    // The haptic device has to be closed before its subsystem quits.
    if (_haptic != nullptr) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(_haptic));
    }
    if (_hapticSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void DesktopDevice::OpenHaptic() {
    // Set before the attempt, so a machine without haptics is probed once and not at every
    // vibration.
    _hapticTried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log().debug("Device: no haptics: {}", SDL_GetError());
        return;
    }
    _hapticSubsystem = true;
    // Keeps the first device that accepts rumble and closes those that open but cannot.
    for (int i = 0; i < SDL_NumHaptics() && _haptic == nullptr; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h == nullptr) {
            continue;
        }
        if (SDL_HapticRumbleInit(h) == 0) {
            _haptic = h;
        } else {
            SDL_HapticClose(h);
        }
    }
}

void DesktopDevice::Vibrate() {
    if (!_hapticTried) {
        OpenHaptic();
    }
    if (_haptic == nullptr || SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(_haptic), 0.75f,
                                                   kVibrationMilliseconds) != 0) {
        Log().debug("Vibrate");
    }
}

bool DesktopDevice::OpenCheckedUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log().warn("Device: could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

RuntimePlatform DesktopDevice::Platform() const {
    return PlatformFromName(SDL_GetPlatform());
}

}  // namespace engine

namespace engine {

void DesktopDevice::SetClipboardText(const std::string& text) {
    Device::SetClipboardText(text);
    // The system clipboard is used only once video is initialised; a failure here is just logged,
    // as the base class already has the text.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0) {
        Log().debug("Device: no system clipboard: {}", SDL_GetError());
    }
}

std::string DesktopDevice::ClipboardText() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
        char* text = SDL_GetClipboardText();
        std::string out = text != nullptr ? text : "";
        // SDL allocated this string, so SDL_free releases it, after the copy into out.
        SDL_free(text);
        if (!out.empty()) {
            return out;
        }
    }
    return Device::ClipboardText();
}

}  // namespace engine
