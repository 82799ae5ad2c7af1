// The Device service: the few things the game asks of the phone or computer
// itself: a short vibration, opening a web link in the system browser, quitting,
// the clipboard's text, and which platform this is. Links are checked here (http and https only)
// whatever the implementation. Add it to the world as the interface:
//   world.AddService<engine::Device>(std::make_unique<engine::DesktopDevice>());
#pragma once

#include "platform/device/runtime_platform.h"

#include <string>
#include <string_view>

namespace engine {

class Device {
public:
    virtual ~Device() = default;

    // One short buzz (about 100 ms) where the device can; otherwise nothing.
    virtual void Vibrate() = 0;
    // Opens url in the system browser. Anything but a well-formed http or
    // https address is refused with a warning in the log; false then, or
    // when the system could not open it.
    bool OpenUrl(std::string_view url);
    // Asks the program to end after this frame; its main loop reads the flag.
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    virtual RuntimePlatform Platform() const = 0;
    // The system clipboard where there is one; otherwise a clipboard of this
    // run only, so copy and paste still meet.
    virtual void SetClipboardText(const std::string& text) { _clipboard = text; }
    virtual std::string ClipboardText() const { return _clipboard; }

protected:
    // url has passed CheckWebUrl.
    virtual bool OpenCheckedUrl(const std::string& url) = 0;

private:
    bool _quitRequested = false;
    std::string _clipboard;
};

}  // namespace engine
