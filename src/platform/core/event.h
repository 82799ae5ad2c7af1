// Multicast callback. Subscribing returns a Subscription that unsubscribes
// when it is destroyed or reset, so a listener that dies is never called.
// Raising while listeners subscribe or unsubscribe (themselves or others) is
// safe: listeners added during a raise are first called by a raise begun
// after it ended, listeners removed during a raise are not called after their
// removal, and a listener may destroy the event it is called by.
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
    struct State;

public:
    using Listener = std::function<void(Args...)>;

    // Raises the event without reading the event object itself, for a
    // caller that raises it often and keeps the handle among its own data.
    // Valid while the event lives.
    class Handle final {
    public:
        Handle() = default;
        void Raise(Args... args) const { RaiseOn(_state, args...); }
        std::size_t ListenerCount() const { return CountOn(*_state); }

    private:
        friend class Event;
        explicit Handle(State* state) : _state(state) {}
        State* _state = nullptr;
    };
    Handle GetHandle() const { return Handle(_state.get()); }

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        // A raise under way finishes with the listeners it began with.
        if (_state->raiseDepth > 0) {
            _state->orphan = _state;
        }
    }

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        State& s = *_state;
        const std::uint64_t id = ++s.nextId;
        Entry entry{id, std::move(listener), true};
        if (s.raiseDepth > 0) {
            // The listeners stay in place while a raise walks them.
            if (!s.pending) {
                s.pending = std::make_unique<std::vector<Entry>>();
            }
            s.pending->push_back(std::move(entry));
        } else {
            s.Append(std::move(entry));
        }
        return Subscription(std::weak_ptr<void>(_state), &Event::RemoveById, id);
    }

    // Calls every listener subscribed before this raise began, in
    // subscription order, skipping those removed meanwhile. Listeners
    // subscribed while any raise of this event is under way are first
    // called by a raise begun after it ended.
    void Raise(Args... args) const { RaiseOn(_state.get(), args...); }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t ListenerCount() const { return CountOn(*_state); }

private:
    // On the state, not the event, which a listener may destroy.
    static void RaiseOn(State* s, Args... args) {
        RaiseScope scope{s};
        const std::size_t count = s->count;
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = s->At(i);
            if (e.alive) {
                e.fn(args...);
            }
        }
    }
    static std::size_t CountOn(const State& s) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < s.count; ++i) {
            n += s.At(i).alive ? 1 : 0;
        }
        if (s.pending) {
            for (const Entry& e : *s.pending) {
                n += e.alive ? 1 : 0;
            }
        }
        return n;
    }

    struct Entry {
        std::uint64_t id = 0;
        Listener fn;
        bool alive = false;
    };
    // The first listeners live in the state itself, so raising an event
    // with one or two of them reads one block of memory.
    static constexpr std::size_t kInPlace = 2;
    struct State {
        std::size_t count = 0;  // listeners in place and in overflow
        std::uint64_t nextId = 0;
        int raiseDepth = 0;
        bool dirty = false;  // a listener was removed during a raise
        Entry inPlace[kInPlace];
        std::vector<Entry> overflow;
        // Subscribed during a raise, joining the list when it ends.
        std::unique_ptr<std::vector<Entry>> pending;
        // The state itself, once its event died during a raise; the raise
        // lets go of it when it ends.
        std::shared_ptr<State> orphan;

        Entry& At(std::size_t i) { return i < kInPlace ? inPlace[i] : overflow[i - kInPlace]; }
        const Entry& At(std::size_t i) const {
            return i < kInPlace ? inPlace[i] : overflow[i - kInPlace];
        }
        void Append(Entry&& e) {
            if (count < kInPlace) {
                inPlace[count] = std::move(e);
            } else {
                overflow.push_back(std::move(e));
            }
            ++count;
        }
        // Drops removed listeners, keeping the order of the others.
        void Compact() {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (At(i).alive) {
                    if (kept != i) {
                        At(kept) = std::move(At(i));
                    }
                    ++kept;
                }
            }
            for (std::size_t i = kept; i < kInPlace && i < count; ++i) {
                inPlace[i] = Entry{};
            }
            overflow.resize(kept > kInPlace ? kept - kInPlace : 0);
            count = kept;
        }
    };

    // Counts a raise in and, when the outermost one ends, tidies the list.
    struct RaiseScope {
        State* s;
        explicit RaiseScope(State* state) : s(state) { ++s->raiseDepth; }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope() {
            if (--s->raiseDepth > 0) {
                return;
            }
            if (s->dirty) {
                s->Compact();
                s->dirty = false;
            }
            if (s->pending) {
                for (Entry& e : *s->pending) {
                    if (e.alive) {
                        s->Append(std::move(e));
                    }
                }
                s->pending->clear();
            }
            // Last: may free the state.
            std::shared_ptr<State> last = std::move(s->orphan);
        }
    };

    static void RemoveById(void* raw, std::uint64_t id) {
        auto* state = static_cast<State*>(raw);
        for (std::size_t i = 0; i < state->count; ++i) {
            if (Entry& e = state->At(i); e.id == id && e.alive) {
                e.alive = false;
                if (state->raiseDepth > 0) {
                    state->dirty = true;  // dropped when the raise ends
                } else {
                    state->Compact();
                }
                return;
            }
        }
        if (state->pending) {
            for (Entry& e : *state->pending) {
                if (e.id == id && e.alive) {
                    e.alive = false;  // skipped when the raise ends
                    return;
                }
            }
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
