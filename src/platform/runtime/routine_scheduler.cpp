/*
 * Starts coroutines, keeps them as entries and resumes those whose waits have ended. Start runs a
 * routine to its first suspension; after that Tick passes over the entries and lets Advance walk
 * down to the innermost child that is waiting. Game code runs inside each resume and may call back
 * into Start or the Stop methods. So a running entry is only flagged, and entries emptied during a
 * tick stay in place until the outermost Tick sweeps them out.
 */
#include "platform/runtime/routine_scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Frame totals are sums of float steps; a deadline this close counts as met.
constexpr double kTimeEpsilon = 1e-6;

// The deadline is published as the carry before resuming, so a wait of 1 s due at 2.0 but noticed
// at 2.01 can be followed by one that counts from 2.0.
void ResumeAfterTimedWait(Routine::Handle h, WaitKind kind) {
    auto& p = h.promise();
    p.carryValid = true;
    p.carryKind = kind;
    p.carryTime = p.deadline;
    p.wait = WaitKind::None;
    h.resume();
    // A finished routine keeps its carry, because Advance still has to copy it to the parent.
    if (!h.done()) {
        p.carryValid = false;
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

void RoutineScheduler::Bind(Routine::Handle h) {
    h.promise().scheduler = this;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    Entry& added = _entries.emplace_back();
    added.id = ++_nextId;
    added.owner = owner;
    added.handle = routine.Release();
    Bind(added.handle);
    added.running = true;
    const RoutineHandle result{added.id};
    const Routine::Handle handle = added.handle;
    handle.resume();  // may start or stop other routines: the entry may move
    Entry* e = Find(result.id);
    if (e == nullptr) {  // everything was stopped meanwhile
        handle.destroy();
        return {};
    }
    // Cleared before the Stop below, which for a running entry would only set the flag again and
    // destroy nothing.
    e->running = false;
    Remember(*e);
    if (e->handle.done() || e->stopRequested) {
        Stop(result);
        return {};
    }
    return result;
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    for (std::size_t i = _entries.size(); i > 0; --i) {
        if (_entries[i - 1].id == id) {
            return &_entries[i - 1];
        }
    }
    return nullptr;
}

void RoutineScheduler::Destroy(Entry& e) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

// Ids start at 1, so an empty handle matches no entry.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.id != handle.id || !e.handle) {
            continue;
        }
        if (e.running) {
            e.stopRequested = true;
            return;
        }
        Destroy(e);
        // Erasing during a tick would shift the entries under Tick's index; the empty handle marks
        // this one for the final sweep.
        if (_tickDepth == 0) {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& entry : _entries) {
        if (entry.owner == owner && entry.handle) {
            if (entry.running) {
                entry.stopRequested = true;
            } else {
                Destroy(entry);
            }
        }
    }
    if (_tickDepth == 0) {
        std::erase_if(_entries, [](const Entry& e) { return !e.handle; });
    }
}

void RoutineScheduler::StopEverything() {
    for (Entry& entry : _entries) {
        if (entry.running) {
            entry.stopRequested = true;
        } else {
            Destroy(entry);
        }
    }
    // Outside a tick this also drops an entry that Start is still running; Start then destroys the
    // coroutine through its own copy of the handle.
    if (_tickDepth == 0) {
        _entries.clear();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.id == handle.id && e.handle && !e.stopRequested;
    });
}

// The frame must have moved on as well, so even a wait of zero seconds lasts until the next frame.
// With the epsilon, a deadline of 2.0 is met at 1.9999995.
bool RoutineScheduler::Due(WaitKind kind, std::int64_t suspendFrame, double deadline) const {
    const double now = kind == WaitKind::RealTime ? RealNow() : ScaledNow();
    return Frame() > suspendFrame && now >= deadline - kTimeEpsilon;
}

void RoutineScheduler::Remember(Entry& e) {
    if (!e.handle || e.handle.done()) {
        e.wait = WaitKind::None;
        return;
    }
    const auto& p = e.handle.promise();
    // A routine awaiting another one has Child here, not the child's timed wait, so Tick's early
    // skip never applies to it and Advance is called each time.
    e.wait = p.wait;
    e.suspendFrame = p.suspendFrame;
    e.deadline = p.deadline;
}

bool RoutineScheduler::Advance(Routine::Handle h) {
    auto& p = h.promise();
    switch (p.wait) {
        case WaitKind::Child:
            if (Advance(p.child)) {
                // The carry lives in the child's promise and must be copied out before destroy.
                // The parent resumes in the same tick in which its child finishes.
                auto& cp = p.child.promise();
                p.carryValid = cp.carryValid;
                p.carryKind = cp.carryKind;
                p.carryTime = cp.carryTime;
                p.child.destroy();
                p.child = {};
                p.wait = WaitKind::None;
                h.resume();
                if (!h.done()) {
                    p.carryValid = false;
                }
            }
            break;
        case WaitKind::NextFrame:
            if (Frame() > p.suspendFrame) {
                p.wait = WaitKind::None;
                h.resume();
            }
            break;
        case WaitKind::ScaledTime:
        case WaitKind::RealTime:
            if (Due(p.wait, p.suspendFrame, p.deadline)) {
                ResumeAfterTimedWait(h, p.wait);
            }
            break;
        case WaitKind::Until:
            if (Frame() > p.suspendFrame && p.predicate && p.predicate()) {
                // Both fields are cleared before the resume, since the resumed code may store its
                // next wait in them.
                p.predicate = nullptr;
                p.wait = WaitKind::None;
                h.resume();
            }
            break;
        case WaitKind::None:
            break;
    }
    return h.done();
}

void RoutineScheduler::Tick() {
    ++_tickDepth;
    // Routines started during this pass are appended past count; they have already run to their
    // first wait and are first visited next tick.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        {
            const Entry& e = _entries[i];
            if (!e.handle || e.stopRequested) {
                continue;
            }
            if ((e.wait == WaitKind::ScaledTime || e.wait == WaitKind::RealTime) &&
                !Due(e.wait, e.suspendFrame, e.deadline)) {
                continue;  // Advance would leave it waiting
            }
        }
        _entries[i].running = true;
        // Game code runs here and may start routines, which moves the entries.
        const bool finished = Advance(_entries[i].handle);
        // Looked up again by index, as the vector may have reallocated during Advance.
        Entry& e = _entries[i];
        e.running = false;
        // A stop requested while the routine ran takes effect here, now that it is suspended and
        // can be destroyed.
        if (finished || e.stopRequested) {
            Destroy(e);
        } else {
            Remember(e);
        }
    }
    --_tickDepth;
    if (_tickDepth == 0) {
        std::erase_if(_entries, [](const Entry& e) { return !e.handle || e.stopRequested; });
    }
}

}  // namespace engine
