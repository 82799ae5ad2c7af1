/*
 * Suspends coroutines by writing what they wait for into their promise, along with the frame or
 * deadline the wait is measured from. Awaiting a routine starts it at once and parks the parent
 * only if the child did not finish. A carried time passes between parent and child so that
 * back-to-back waits can continue from it.
 */
#include "platform/runtime/routine.h"

#include "platform/runtime/routine_scheduler.h"

namespace engine {

bool Routine::await_suspend(Handle parent) {
    auto& pp = parent.promise();
    Handle child = Release();
    auto& cp = child.promise();
    cp.scheduler = pp.scheduler;
    cp.carryValid = pp.carryValid;
    cp.carryKind = pp.carryKind;
    cp.carryTime = pp.carryTime;
    // The carry now belongs to the child; it comes back below only if the child finishes without
    // suspending.
    pp.carryValid = false;
    child.resume();
    if (child.done()) {
        pp.carryValid = cp.carryValid;
        pp.carryKind = cp.carryKind;
        pp.carryTime = cp.carryTime;
        child.destroy();
        return false;  // the parent goes straight on
    }
    pp.child = child;
    pp.wait = WaitKind::Child;
    return true;
}

namespace {

void SuspendTimed(Routine::Handle h, WaitKind kind, float seconds) {
    auto& p = h.promise();
    const double now =
        kind == WaitKind::ScaledTime ? p.scheduler->ScaledNow() : p.scheduler->RealNow();
    // With a carried time of 1.00 and now at 1.01, a 0.5 s wait ends at 1.50, not 1.51, so
    // lateness does not add up.
    const double base = (p.carryValid && p.carryKind == kind) ? p.carryTime : now;
    p.carryValid = false;
    p.wait = kind;
    p.deadline = base + static_cast<double>(seconds);
    p.suspendFrame = p.scheduler->Frame();
}

}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    SuspendTimed(h, WaitKind::ScaledTime, seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SuspendTimed(h, WaitKind::RealTime, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.carryValid = false;
    p.wait = WaitKind::NextFrame;
    p.suspendFrame = p.scheduler->Frame();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.carryValid = false;
    p.wait = WaitKind::Until;
    p.predicate = std::move(predicate);
    p.suspendFrame = p.scheduler->Frame();
}

}  // namespace engine
