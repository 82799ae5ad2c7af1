// Timed routines: C++20 coroutines that keep timed behaviour as straight-line
// code. A routine is started on a component (Component::StartRoutine), runs
// to its first wait at once, and is resumed by the frame loop after Update.
// It stops when its owner's entity is deactivated or destroyed, or on
// StopRoutine. Awaitables: WaitSeconds (scaled), WaitRealSeconds, NextFrame,
// WaitUntil, and another Routine (resumes when that one has finished).
//
// Consecutive timed waits carry time exactly: a wait that begins right after
// another one ended starts from that one's deadline, not from the frame that
// noticed it, so a loop of waits never drifts.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledTime, RealTime, Until, Child };

class Routine final {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        WaitKind wait = WaitKind::None;
        double deadline = 0.0;
        std::int64_t suspendFrame = 0;
        std::function<bool()> predicate;
        Handle child;
        // Deadline of the timed wait that just ended, while the resume that
        // it caused is still running.
        bool carryValid = false;
        WaitKind carryKind = WaitKind::None;
        double carryTime = 0.0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type() {
            if (child) {
                child.destroy();
            }
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) {
                _handle.destroy();
            }
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }

    Handle Release() { return std::exchange(_handle, {}); }
    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !_handle; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Identifies a started routine for StopRoutine; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
