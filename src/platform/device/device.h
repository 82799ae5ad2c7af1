// Device services the game asks for by name: a short vibration for now. The
// SDL backend implements it with haptics; NullDevice (headless runs, tests)
// only counts the requests. Registered as a world service.
#pragma once

namespace engine {

class Device {
public:
    virtual ~Device() = default;
    // One short buzz; a device without a motor ignores it.
    virtual void Vibrate() = 0;
};

class NullDevice final : public Device {
public:
    void Vibrate() override { ++_vibrations; }
    int Vibrations() const { return _vibrations; }

private:
    int _vibrations = 0;
};

}  // namespace engine
