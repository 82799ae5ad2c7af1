// Owns every running routine of a world and resumes them once a frame, in
// start order. Stopping a routine while it runs is deferred until it
// suspends, so a routine may deactivate its own entity safely.
#pragma once

#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/time.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler final {
public:
    explicit RoutineScheduler(const Time& time) : _time(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait; returns an empty handle when it
    // finished without waiting.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const { return _entries.size(); }

    // One frame: resumes each routine whose wait is over.
    void Tick();

    double ScaledNow() const { return _time->FrameScaledTime(); }
    double RealNow() const { return _time->RealtimeSinceStartup(); }
    std::int64_t Frame() const { return _time->FrameCount(); }

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;
        // A copy of the routine's own timed wait, taken each time it
        // suspends, so a frame that ends no wait does not touch its frame.
        WaitKind wait = WaitKind::None;
        std::int64_t suspendFrame = 0;
        double deadline = 0.0;
    };

    // Resumes h (or its innermost child) when its wait is over; true when h finished.
    bool Advance(Routine::Handle h);
    // Whether a timed wait taken with this frame and deadline is over now.
    bool Due(WaitKind kind, std::int64_t suspendFrame, double deadline) const;
    static void Remember(Entry& e);
    void Bind(Routine::Handle h);
    void Destroy(Entry& e);

    // The entry of a routine by its id, searched from the newest; null once gone.
    Entry* Find(std::uint64_t id);

    const Time* _time;
    // Kept by value, so that a frame's scan reads them one after another.
    // Running game code may start routines, which moves the entries: hold
    // an index across it, never a reference. Entries are only removed
    // outside a tick.
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 0;
    int _tickDepth = 0;
};

}  // namespace engine
