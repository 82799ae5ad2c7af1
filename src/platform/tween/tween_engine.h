// The world's tween service: creates value tweens and sequences, advances
// them once a frame in FramePhase::Tweens (after routines), each on its own
// clock (scaled or real), and kills tweens whose owner entity is deactivated
// or destroyed. One per World, owned by it: TweenEngine::Of(world).
// Costs: one heap block per tween; deactivating an entity costs a pass over
// the live tweens, and nothing when there are none.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/tween/tween.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Entity;
class Component;

namespace detail {
class TweenCore;
}

class TweenEngine final {
public:
    // Hooks into the world's frame; prefer Of(), which also owns it.
    explicit TweenEngine(World& world);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The world's engine, added as a service on first use.
    static TweenEngine& Of(World& world);

    // A tween from the property's value when it starts (after its delay) to
    // end over duration seconds. The getter is read once, at the start; the
    // setter is called every frame the tween moves. Default ease: OutQuad.
    // A tween created during a frame first moves on the next one.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
             float duration);
    Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
             float duration);
    Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
             float duration);
    // An empty sequence, to be filled before the next frame.
    Sequence NewSequence();

    // Kill tweens bound to the owner (for an entity: also those bound to its
    // components); returns how many. Parts of sequences bound to it are
    // killed too, leaving the rest of their sequence playing.
    int KillAll(const Entity& owner, bool complete = false);
    int KillAll(const Component& owner, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillEverything(bool complete = false);

    // Tweens and sequences not finished or killed, parts of sequences not counted.
    std::size_t ActiveCount() const;

private:
    Tween Adopt(std::shared_ptr<detail::TweenCore> core);
    void Tick();
    void OnDeactivated(const Entity& entity);
    // Kills (or completes) the tweens matching, and kills matching parts.
    int KillMatching(const std::function<bool(const detail::TweenCore&)>& match, bool complete);

    World& _world;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    Subscription _deactivated;
    // Lets the frame hook notice an engine that was destroyed before its world.
    std::shared_ptr<bool> _alive;
};

}  // namespace engine
