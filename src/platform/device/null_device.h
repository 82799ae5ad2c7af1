// A Device for tests and headless runs: records vibrations and the links
// that passed the check, opens nothing, and reports the platform it was
// given. Whether a link "opens" can be scripted.
#pragma once

#include "platform/device/device.h"

#include <string>
#include <vector>

namespace engine {

class NullDevice final : public Device {
public:
    explicit NullDevice(RuntimePlatform platform = RuntimePlatform::LinuxPlayer)
        : _platform(platform) {}

    void Vibrate() override { ++_vibrations; }
    RuntimePlatform Platform() const override { return _platform; }

    int Vibrations() const { return _vibrations; }
    // Links that passed the check, in order, whether or not they "opened".
    const std::vector<std::string>& OpenedUrls() const { return _urls; }
    // What OpenUrl answers for a link that passed the check (true by default).
    void SetOpenSucceeds(bool succeeds) { _openSucceeds = succeeds; }

protected:
    bool OpenCheckedUrl(const std::string& url) override {
        _urls.push_back(url);
        return _openSucceeds;
    }

private:
    RuntimePlatform _platform;
    int _vibrations = 0;
    std::vector<std::string> _urls;
    bool _openSucceeds = true;
};

}  // namespace engine
