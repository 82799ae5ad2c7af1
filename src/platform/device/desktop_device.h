// The Device of a real machine, through SDL: vibration through SDL's haptic
// devices (the phone's vibrator, a gamepad's rumble), opened on the first
// Vibrate; links through the system browser; the platform from SDL's name.
// Where nothing can vibrate, Vibrate logs "Vibrate" at debug level instead.
#pragma once

#include "platform/device/device.h"

namespace engine {

class DesktopDevice final : public Device {
public:
    static constexpr unsigned kVibrationMilliseconds = 100;

    DesktopDevice() = default;
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    void Vibrate() override;
    RuntimePlatform Platform() const override;
    // SDL's clipboard; the run's own when the video driver has none (headless).
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;

protected:
    bool OpenCheckedUrl(const std::string& url) override;

private:
    void OpenHaptic();

    bool _hapticTried = false;
    bool _hapticSubsystem = false;
    void* _haptic = nullptr;  // SDL_Haptic, kept opaque so SDL stays out of headers
};

}  // namespace engine
