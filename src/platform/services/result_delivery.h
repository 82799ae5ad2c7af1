// Hands a local service's results to the game on the main thread, as a real
// platform service's callbacks arrive: at the start of the next frame, or
// once a delay of real time has passed. Results arrive in the order they
// were handed over, whatever their delays. Owned by one service; safe to
// destroy before the world (its frame hook then does nothing).
#pragma once

#include <functional>
#include <memory>

namespace engine {

class World;

class ResultDelivery final {
public:
    explicit ResultDelivery(World& world);

    // Runs `result` on the main thread at the start of a frame after this
    // one, no sooner than `delaySeconds` of real time from now.
    void Deliver(float delaySeconds, std::function<void()> result);

    // Results handed over and not yet run.
    std::size_t Pending() const;

private:
    struct State;
    World& _world;
    std::shared_ptr<State> _state;
};

}  // namespace engine
