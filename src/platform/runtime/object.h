// Base of everything that can be referred to across frames: entities and
// components. Each object takes a slot in one process-wide table; a Ref holds
// the slot and its generation, so a reference to a destroyed object reads as
// empty instead of dangling. Resolving a Ref is one vector index and compare.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
// The process-wide table, slot 0 unused so that a zeroed Ref is empty.
// Constant-initialised, so it is there before any object can be made.
// Kept in the header so that resolving a Ref inlines into hot loops.
inline std::vector<ObjectSlot> gObjectSlots;
inline std::vector<std::uint32_t> gFreeObjectSlots;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return _slot; }
    std::uint32_t Generation() const { return _generation; }

    // Finds the live object in a slot, or nullptr when it has gone.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= detail::gObjectSlots.size()) {
            return nullptr;
        }
        const detail::ObjectSlot& e = detail::gObjectSlots[slot];
        return e.generation == generation ? e.object : nullptr;
    }

private:
    std::uint32_t _slot;
    std::uint32_t _generation;
};

// Generation-checked reference. Empty by default and once its target is destroyed.
template <typename T>
class Ref final {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads like a null pointer
    Ref(T* target) {        // NOLINT: implicit, as taking a reference should be easy
        if (target != nullptr) {
            _slot = static_cast<const Object*>(target)->Slot();
            _generation = static_cast<const Object*>(target)->Generation();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const {
        if (_slot == 0) {
            return nullptr;
        }
        return static_cast<T*>(Object::Resolve(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        _slot = 0;
        _generation = 0;
    }

private:
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
