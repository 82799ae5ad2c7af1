/*
 * Moves a tween or sequence along its timeline and runs what it passes. Advance adds a time step
 * and Goto does the work: it snaps the position, captures start values on the first move past the
 * delay, then hands over to GotoValue, which applies eased values, or GotoSequence, which cuts the
 * step into loops and has RenderTimeline call Goto on the parts. position includes the delay,
 * while the times given to the loop and render helpers exclude it. A callback may kill the tween,
 * so killed is tested again after callbacks fire.
 */
#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

// Positions are sums of float frame steps; a loop end this close is reached.
constexpr double kEps = 1e-6;

// Above zero while parts jump to a loop's start or end (a restart loop);
// a jump passes no timeline callbacks. Tweens run on the main thread only.
int gJumpDepth = 0;

struct JumpScope {
    JumpScope() { ++gJumpDepth; }
    ~JumpScope() { --gJumpDepth; }
    JumpScope(const JumpScope&) = delete;
    JumpScope& operator=(const JumpScope&) = delete;
};

void Fire(const Callback& callback) {
    if (callback) {
        const Callback keep = callback;  // the callback may replace itself
        (*keep)();
    }
}

}  // namespace

int TweenCore::EffectiveLoops() const {
    if (loops < 0) {
        // A zero-length tween looping for ever would loop endlessly in one frame.
        return LoopLength() > 0.0 ? -1 : 1;
    }
    return std::max(loops, 1);
}

// The delay counts once, not per loop: 0.5 s of delay and three 2 s loops give 6.5. Infinity for
// an endless tween keeps the end tests in Snap and Goto from ever matching.
double TweenCore::Full() const {
    const int n = EffectiveLoops();
    if (n < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(delay) + static_cast<double>(n) * LoopLength();
}

bool TweenCore::OwnerAlive() const {
    if (!hasOwner) {
        return true;
    }
    const Entity* e = ownerEntity.Get();
    if (e == nullptr || !e->ActiveInHierarchy() || e->IsBeingDestroyed()) {
        return false;
    }
    if (ownedByComponent) {
        const Component* c = ownerComponent.Get();
        return c != nullptr && !c->IsBeingDestroyed();
    }
    return true;
}

bool TweenCore::IsOwnedBy(const Entity& entity) const {
    return hasOwner && ownerEntity.Get() == &entity;
}

// Puts a position within kEps of the end, the delay or a loop end exactly on it, so Goto can
// compare with == and >=. With no delay and two 1 s loops, 0.9999995 becomes 1 and 2.3 becomes 2.
double TweenCore::Snap(double to) const {
    to = std::max(to, 0.0);
    const double full = Full();
    if (to >= full - kEps) {
        return full;
    }
    const double d = static_cast<double>(delay);
    if (std::fabs(to - d) < kEps) {
        return d;
    }
    const double len = LoopLength();
    if (len > 0.0 && to > d) {
        const double loopsDone = std::round((to - d) / len);
        if (std::fabs(to - d - loopsDone * len) < kEps) {
            return d + loopsDone * len;
        }
    }
    return to;
}

// kEps is added here and subtracted in LoopAt, so the two differ at a loop end: 2.0 s into 1 s
// loops, LoopsPassed gives 2 but LoopAt gives loop 1, whose end value is then rendered instead of
// the start of loop 2.
long long TweenCore::LoopsPassed(double played) const {
    const double len = LoopLength();
    if (len <= 0.0) {
        return 0;
    }
    return static_cast<long long>(std::floor((played + kEps) / len));
}

long long TweenCore::LoopAt(double played) const {
    const double len = LoopLength();
    if (len <= 0.0) {
        return std::max(EffectiveLoops() - 1, 0);
    }
    const long long k = static_cast<long long>(std::floor((played - kEps) / len));
    const int n = EffectiveLoops();
    return std::clamp<long long>(k, 0, n < 0 ? std::numeric_limits<long long>::max() : n - 1);
}

int TweenCore::CompletedLoops() const {
    const double played = std::max(0.0, position - static_cast<double>(delay));
    const int n = EffectiveLoops();
    if (LoopLength() <= 0.0) {
        return finished ? n : 0;
    }
    const long long k = LoopsPassed(played);
    return static_cast<int>(n < 0 ? k : std::min<long long>(k, n));
}

void TweenCore::Advance(double dt) {
    if (killed || paused) {
        return;
    }
    if (!OwnerAlive()) {
        Kill();
        return;
    }
    if (dt > 0.0) {
        Goto(position + dt);
    }
}

void TweenCore::Goto(double to) {
    if (killed) {
        return;
    }
    to = Snap(to);
    const double from = position;
    // An unstarted tween goes on even without moving, so that a part with no delay can start at
    // position 0.
    if (to == from && started) {
        return;
    }
    position = to;
    const double d = static_cast<double>(delay);
    // Waiting in the delay changes only position. A tween that has started and is sent back here
    // carries on and shows its start value.
    if (to < d && !started) {
        return;
    }
    if (!started) {
        started = true;
        // Captured now rather than at creation, so the start values include whatever moved the
        // target during the delay, and before onStart can change it.
        if (target) {
            target->Capture(relative);
        }
        Fire(onStart);
        if (killed) {
            return;
        }
    }
    const bool atEnd = to >= Full();
    const bool reachesEnd = atEnd && !finished;
    // Going back clears this, so a part replayed by a looping sequence completes again, onComplete
    // included.
    finished = atEnd;
    const double playFrom = std::max(0.0, from - d);
    const double playTo = std::max(0.0, to - d);
    if (kind == Kind::Value) {
        GotoValue(playFrom, playTo, reachesEnd);
    } else {
        GotoSequence(playFrom, playTo, reachesEnd);
    }
    if (killed) {
        return;
    }
    Fire(onUpdate);
    if (killed) {
        return;
    }
    if (reachesEnd) {
        Fire(onComplete);
    }
}

void TweenCore::GotoValue(double from, double to, bool reachesEnd) {
    const double len = duration;
    if (len <= 0.0) {
        if (reachesEnd) {
            Render(0.0);
            for (int k = 0; k < EffectiveLoops() && !killed; ++k) {
                Fire(onStepComplete);
            }
        }
        return;
    }
    // Each loop end in the step is rendered before its callback: 0.5 to 2.25 over 1 s loops
    // renders 1, 2 and then 2.25, with two onStepComplete calls. Moving back fires none.
    if (to > from) {
        const int n = EffectiveLoops();
        long long last = LoopsPassed(to);
        if (n >= 0) {
            last = std::min<long long>(last, n);
        }
        for (long long k = LoopsPassed(from) + 1; k <= last; ++k) {
            Render(static_cast<double>(k) * len);
            Fire(onStepComplete);
            if (killed) {
                return;
            }
        }
    }
    Render(to);
}

void TweenCore::Render(double played) {
    if (!target) {
        return;
    }
    const double len = duration;
    const long long k = LoopAt(played);
    double phase = 1.0;
    if (len > 0.0) {
        phase = std::clamp((played - static_cast<double>(k) * len) / len, 0.0, 1.0);
    }
    // Odd loops run back. The flip comes before easing, so the return retraces the same curve: 2.5
    // s into 2 s loops, phase 0.25 becomes 0.75.
    if (loopType == LoopType::Yoyo && k % 2 == 1) {
        phase = 1.0 - phase;
    }
    target->Apply(Evaluate(ease, static_cast<float>(phase)));
}

void TweenCore::GotoSequence(double from, double to, bool reachesEnd) {
    const double len = sequenceLength;
    const bool restart = loopType == LoopType::Restart;
    const int n = EffectiveLoops();
    if (len <= 0.0) {
        // Only callbacks (or nothing): every loop passes at once.
        if (reachesEnd) {
            for (int k = 0; k < n && !killed; ++k) {
                if (k > 0 && restart) {
                    RewindParts();
                }
                RenderTimeline(0.0, 0.0, true);
                currentLoop = k;
                if (!killed) {
                    Fire(onStepComplete);
                }
            }
        }
        return;
    }
    if (to >= from) {
        double cur = from;
        do {
            const long long k = LoopsPassed(cur);
            if (n >= 0 && k >= n) {
                break;
            }
            const double loopStart = static_cast<double>(k) * len;
            const double loopEnd = loopStart + len;
            const double segEnd = std::min(to, loopEnd);
            double a = std::clamp(cur - loopStart, 0.0, len);
            bool includeA = false;
            if (k != currentLoop) {
                // Entering loop k: a restart jumps the parts back to the start;
                // a yoyo turns at the loop end where the parts already are.
                if (restart && currentLoop >= 0) {
                    RewindParts();
                    if (killed) {
                        return;
                    }
                }
                // True on the first loop and after a rewind, when callbacks at 0 have yet to run
                // in this pass. A yoyo turn leaves it false because the previous segment already
                // ran those at the turning point.
                includeA = currentLoop < 0 || restart;
                currentLoop = k;
                a = 0.0;
            }
            const double b = segEnd - loopStart;
            // The way back maps to falling times: a step from 1.5 to 2.5 with 2 s loops plays 1.5
            // to 2, then 2 to 1.5.
            if (loopType == LoopType::Yoyo && k % 2 == 1) {
                RenderTimeline(len - a, len - b, false);
            } else {
                RenderTimeline(a, b, includeA);
            }
            if (killed) {
                return;
            }
            if (segEnd >= loopEnd - kEps) {
                Fire(onStepComplete);
                if (killed) {
                    return;
                }
            }
            cur = segEnd;
        } while (cur < to - kEps);
        return;
    }
    // Backwards: only when a yoyo sequence plays this one as a part.
    double cur = from;
    while (cur > to + kEps) {
        const long long k = LoopAt(cur);
        const double loopStart = static_cast<double>(k) * len;
        double a = std::clamp(cur - loopStart, 0.0, len);
        if (k != currentLoop) {
            if (restart && currentLoop >= 0) {
                FastForwardParts();
                if (killed) {
                    return;
                }
            }
            currentLoop = k;
            a = len;
        }
        const double segEnd = std::max(to, loopStart);
        const double b = segEnd - loopStart;
        if (loopType == LoopType::Yoyo && k % 2 == 1) {
            RenderTimeline(len - a, len - b, false);
        } else {
            RenderTimeline(a, b, false);
        }
        if (killed) {
            return;
        }
        cur = segEnd;  // a loop start belongs to the loop before it
    }
}

void TweenCore::RenderTimeline(double a, double b, bool includeA) {
    if (b >= a) {
        for (std::size_t i = 0; i < items.size() && !killed; ++i) {
            const Item& item = items[i];
            if (item.callback) {
                if (gJumpDepth > 0) {
                    continue;
                }
                // The start of a step is left out and its end included, so a callback on the
                // border of two steps fires once; includeA admits the start when no earlier step
                // covered it.
                const bool after = item.at > a + kEps || (includeA && item.at >= a - kEps);
                if (after && item.at <= b + kEps) {
                    Fire(item.callback);
                }
                continue;
            }
            TweenCore& part = *item.tween;
            if (part.killed || b + kEps < item.at) {
                continue;
            }
            if (!part.OwnerAlive()) {
                part.Kill();
                continue;
            }
            const double target = std::clamp(b - item.at, 0.0, part.Full());
            // A part past its own end is clamped to it and then skipped, so it does not overwrite
            // what a later part writes to the same value.
            if (!part.started || target != part.position) {
                part.Goto(target);
            }
        }
        return;
    }
    // Last to first, so where two parts drive the same value the earlier one writes last and its
    // start value stands.
    for (std::size_t i = items.size(); i-- > 0 && !killed;) {
        const Item& item = items[i];
        if (item.callback) {
            if (gJumpDepth == 0 && item.at >= b - kEps && item.at < a - kEps) {
                Fire(item.callback);
            }
            continue;
        }
        TweenCore& part = *item.tween;
        if (part.killed || !part.started) {
            continue;
        }
        if (!part.OwnerAlive()) {
            part.Kill();
            continue;
        }
        const double target = std::clamp(b - item.at, 0.0, part.Full());
        if (target != part.position) {
            part.Goto(target);
        }
    }
}

void TweenCore::RewindParts() {
    const JumpScope jump;
    for (std::size_t i = items.size(); i-- > 0 && !killed;) {
        TweenCore* part = items[i].tween.get();
        if (part == nullptr || part->killed || !part->started) {
            continue;
        }
        if (!part->OwnerAlive()) {
            part->Kill();
            continue;
        }
        // started stays set, so a replay reuses the start values captured the first time.
        part->Goto(0.0);
        // A rewound sequence begins afresh: its callbacks at 0 run again.
        part->currentLoop = -1;
    }
}

void TweenCore::FastForwardParts() {
    const JumpScope jump;
    for (std::size_t i = 0; i < items.size() && !killed; ++i) {
        TweenCore* part = items[i].tween.get();
        if (part == nullptr || part->killed) {
            continue;
        }
        if (!part->OwnerAlive()) {
            part->Kill();
            continue;
        }
        // Also starts parts not reached yet, in timeline order, so the latest one decides a shared
        // value.
        part->Goto(part->Full());
    }
}

void TweenCore::Complete() {
    if (killed) {
        return;
    }
    if (!OwnerAlive()) {
        Kill();
        return;
    }
    double end = Full();
    if (Endless()) {
        // The end of the current forward play: this loop, or for a yoyo on
        // its way back, the next one.
        const double len = LoopLength();
        // With 1 s yoyo loops and no delay, position 0.4 (loop 0) ends at 1, while 1.4 (loop 1,
        // going back) ends at 3.
        const long long k = started ? LoopAt(position - static_cast<double>(delay)) : 0;
        const long long forwardEnd = loopType == LoopType::Yoyo && k % 2 == 1 ? k + 2 : k + 1;
        end = static_cast<double>(delay) + static_cast<double>(forwardEnd) * len;
    }
    Goto(end);
    if (killed) {
        return;
    }
    // Full() is infinite here, so Goto does not report the end and onComplete has to be fired
    // separately.
    if (Endless()) {
        Fire(onComplete);
    }
    Kill();
}

// Calls no callbacks and leaves items in place, because Kill can be reached from a callback while
// the loops above are walking that list; they stop on the flag instead.
void TweenCore::Kill() {
    killed = true;
    for (Item& item : items) {
        if (item.tween) {
            item.tween->Kill();
        }
    }
}

}  // namespace engine::detail
