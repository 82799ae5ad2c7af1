// Multicast callback. Subscribing returns a Subscription that unsubscribes
// when it is destroyed or reset, so a listener that dies is never called.
// Raising while listeners subscribe or unsubscribe (themselves or others) is
// safe: listeners added during a raise are first called by the next raise,
// listeners removed during a raise are not called after their removal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Owns one listener's place in an Event; move-only.
class Subscription final {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> state, void (*remove)(void*, std::uint64_t), std::uint64_t id)
        : _state(std::move(state)), _remove(remove), _id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _state = std::move(other._state);
            _remove = other._remove;
            _id = other._id;
            other._remove = nullptr;
            other._id = 0;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Unsubscribes now; safe to call more than once and after the event died.
    void Reset() {
        if (_remove != nullptr) {
            if (auto state = _state.lock()) {
                _remove(state.get(), _id);
            }
        }
        _state.reset();
        _remove = nullptr;
        _id = 0;
    }
    bool Active() const { return _remove != nullptr && !_state.expired(); }

private:
    std::weak_ptr<void> _state;
    void (*_remove)(void*, std::uint64_t) = nullptr;
    std::uint64_t _id = 0;
};

// Keeps several subscriptions alive together, for components that listen to
// many events and drop them all in OnDisable.
class SubscriptionSet final {
public:
    void Add(Subscription s) { _subs.push_back(std::move(s)); }
    void Clear() { _subs.clear(); }
    bool Empty() const { return _subs.empty(); }

private:
    std::vector<Subscription> _subs;
};

template <typename... Args>
class Event final {
public:
    using Listener = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        const std::uint64_t id = ++_state->nextId;
        _state->entries.push_back(Entry{id, std::make_shared<Listener>(std::move(listener)), true});
        return Subscription(std::weak_ptr<void>(_state), &Event::RemoveById, id);
    }

    // Calls every listener subscribed before this raise began, in
    // subscription order, skipping those removed meanwhile.
    void Raise(Args... args) const {
        std::shared_ptr<State> keep = _state;  // survives the event's owner dying mid-raise
        ++keep->raiseDepth;
        const std::size_t count = keep->entries.size();
        for (std::size_t i = 0; i < count && i < keep->entries.size(); ++i) {
            if (!keep->entries[i].alive) {
                continue;
            }
            std::shared_ptr<Listener> fn = keep->entries[i].fn;
            (*fn)(args...);
        }
        if (--keep->raiseDepth == 0 && keep->dirty) {
            std::erase_if(keep->entries, [](const Entry& e) { return !e.alive; });
            keep->dirty = false;
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : _state->entries) {
            n += e.alive ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Listener> fn;
        bool alive;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int raiseDepth = 0;
        bool dirty = false;
    };

    static void RemoveById(void* raw, std::uint64_t id) {
        auto* state = static_cast<State*>(raw);
        for (auto& e : state->entries) {
            if (e.id == id && e.alive) {
                e.alive = false;
                if (state->raiseDepth > 0) {
                    state->dirty = true;
                } else {
                    std::erase_if(state->entries, [](const Entry& x) { return !x.alive; });
                }
                return;
            }
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
