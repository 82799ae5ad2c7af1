/*
 * Holds results until their real-time delay has passed, then hands them to the world's main-thread
 * queue. A result with no delay and nothing waiting ahead of it is posted straight away; others go
 * into a deque that an end-of-frame hook empties from the front. The hook and the posted tasks
 * hold the shared state weakly, so results not yet run when the owner is destroyed are dropped.
 */
#include "platform/services/result_delivery.h"

#include "platform/runtime/world.h"

#include <algorithm>
#include <deque>

namespace engine {

struct ResultDelivery::State {
    struct Waiting {
        double due = 0.0;
        std::function<void()> result;
    };
    std::deque<Waiting> waiting;  // by due time, never decreasing
    std::size_t posted = 0;       // on the main-thread queue, not yet run
};

ResultDelivery::ResultDelivery(World& world) : _world(world), _state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = _state;
    World* w = &world;
    world.AddPhaseHook(FramePhase::EndOfFrame, [weak, w] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return;
        }
        const double now = w->GetTime().RealtimeSinceStartup();
        while (!state->waiting.empty() && state->waiting.front().due <= now + 1e-9) {
            std::function<void()> result = std::move(state->waiting.front().result);
            state->waiting.pop_front();
            ++state->posted;
            w->MainThread().Post([weak, result = std::move(result)] {
                if (const auto s = weak.lock()) {
                    // Uncounted before the call, so a result that asks for Pending() does not find
                    // itself counted.
                    --s->posted;
                    result();
                }
            });
        }
    });
}

void ResultDelivery::Deliver(float delaySeconds, std::function<void()> result) {
    State& state = *_state;
    if (delaySeconds <= 0.0f && state.waiting.empty()) {
        ++state.posted;
        std::weak_ptr<State> weak = _state;
        _world.MainThread().Post([weak, result = std::move(result)] {
            if (const auto s = weak.lock()) {
                --s->posted;
                result();
            }
        });
        return;
    }
    double due = _world.GetTime().RealtimeSinceStartup() + std::max(0.0f, delaySeconds);
    // Raising the due time to that of the last entry keeps the front the earliest: at 10 s a delay
    // of 2 is due at 12, and a delay of 0 handed over next is also due at 12.
    if (!state.waiting.empty()) {
        due = std::max(due, state.waiting.back().due);
    }
    state.waiting.push_back({due, std::move(result)});
}

std::size_t ResultDelivery::Pending() const {
    return _state->waiting.size() + _state->posted;
}

}  // namespace engine
