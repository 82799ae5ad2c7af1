// The Input service: what the player's fingers, mouse and keys did, as state
// for the current frame. Everything arrives as InputEvents in one queue (from
// HandleSdlEvent or the scripted driver) and is applied in the world's Input
// phase, so game code sees the same answers for the whole frame. The world
// owns it (Install); a frame costs a pass over the few events and touches.
#pragma once

#include "platform/core/event.h"
#include "platform/input/input_event.h"
#include "platform/input/key.h"
#include "platform/input/touch.h"
#include "platform/math/vec.h"

#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class Input final {
public:
    // The desktop mouse's left button acts as this finger.
    static constexpr int kMouseFingerId = 0;
    static constexpr int kMouseButtonCount = 5;
    // "Mouse ScrollWheel" reads this much per wheel notch.
    static constexpr float kWheelAxisPerNotch = 0.1f;

    // Creates the service, adds it to the world and hooks it into the Input
    // phase. The world owns it.
    static Input& Install(World& world);
    explicit Input(World& world);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- feeding --------------------------------------------------------
    // Applied at the Input phase of the next frame, after anything queued earlier.
    void Enqueue(InputEvent event);
    // Applied at the Input phase of frame (a past frame means the next one).
    void EnqueueAt(std::int64_t frame, InputEvent event);
    // The frame whose Input phase applies what is queued now.
    std::int64_t NextFrame() const;
    std::size_t PendingCount() const { return _queue.size(); }
    // Translates one SDL_Event (passed as a pointer to it) into the queue.
    // Returns true for pointer, key and text events, which nothing else needs;
    // window and app events are observed and left for the window (false).
    bool HandleSdlEvent(const void* sdlEvent);

    // Output size in pixels: touch screens report fingers in 0..1 of it.
    void SetScreenSize(int width, int height);
    // Window size in SDL's window units, when it differs from the output
    // size (high-density screens); mouse positions are scaled by the ratio.
    void SetWindowSize(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }

    // --- touches --------------------------------------------------------
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Touch by index, 0..TouchCount()-1, in the order the fingers went down.
    Touch GetTouch(int index) const;
    // When off, a finger that goes down while another is down is ignored
    // until it lifts. Fingers already down are not affected by the switch.
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

    // --- mouse ----------------------------------------------------------
    // Screen pixels, top-left origin; on phones, where the last finger was.
    Vec2 MousePosition() const { return _mousePosition; }
    // Buttons 0 left, 1 right, 2 middle. Down and Up hold only in the frame
    // the button changed.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // "Mouse ScrollWheel": this frame's scrolling, positive up. Unknown axis
    // names read 0 and log a warning once.
    float GetAxis(std::string_view name) const;

    // --- keys -----------------------------------------------------------
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // The back key this frame: Escape on desktop, the system back button on phones.
    bool BackPressed() const { return GetKeyDown(Key::Escape); }

    // --- text and application -------------------------------------------
    // Asks the platform for typed text (shows the on-screen keyboard on phones).
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return _textInput; }
    // UTF-8 the player typed, one call per piece, in the Input phase.
    Event<const std::string&> OnTextInput;
    // Each press of a key and each auto-repeat while held (text editing:
    // Backspace, Return); GetKeyDown sees only the first press.
    Event<Key> OnKeyPressed;
    // false when the game window loses focus, true when it regains it.
    Event<bool> OnApplicationFocus;
    // true when the game goes to the background, false when it comes back.
    Event<bool> OnApplicationPause;
    bool HasFocus() const { return _focused; }
    bool ApplicationPaused() const { return _paused; }

private:
    struct Pending {
        std::int64_t frame;
        InputEvent event;
    };
    struct TrackedTouch {
        Touch touch;
        bool mouse = false;
        std::int64_t source = 0;  // the event's finger id; unused for the mouse
        Vec2 frameStart;
    };

    void ApplyFrame();
    void BeginFrame();
    void EndFrame();
    // An event that would undo a change already made this frame (a finger
    // lifting in the frame it went down) waits for the next frame, with
    // everything after it, so each change is seen for a whole frame.
    bool MustWait(const InputEvent& e) const;
    void Apply(const InputEvent& e);
    void BeginTouch(bool mouse, std::int64_t source, Vec2 position);
    TrackedTouch* FindTouch(bool mouse, std::int64_t source);
    const TrackedTouch* FindTouch(bool mouse, std::int64_t source) const;
    void CancelAllTouches();
    bool AnyTouchBeganThisFrame() const;
    int FreeFingerId() const;
    Vec2 MouseToScreen(Vec2 windowPosition) const;

    World* _world;
    std::deque<Pending> _queue;

    int _screenWidth = 0;
    int _screenHeight = 0;
    int _windowWidth = 0;
    int _windowHeight = 0;

    bool _multiTouch = true;
    std::vector<TrackedTouch> _touches;
    std::vector<std::int64_t> _ignoredFingers;

    Vec2 _mousePosition;
    std::array<bool, kMouseButtonCount> _buttonHeld{};
    std::array<bool, kMouseButtonCount> _buttonDown{};
    std::array<bool, kMouseButtonCount> _buttonUp{};
    float _wheelAxis = 0.0f;

    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeyCount> _keyHeld{};
    std::array<bool, kKeyCount> _keyDown{};
    std::array<bool, kKeyCount> _keyUp{};

    bool _warnedScreenSize = false;
    bool _textInput = false;
    bool _focused = true;
    bool _paused = false;
    mutable std::set<std::string, std::less<>> _warnedAxes;
};

}  // namespace engine
