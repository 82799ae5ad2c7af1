/*
 * Gives each new object a table slot, reusing freed ones first, and bumps the slot's generation at
 * both birth and death.
 */
#include "platform/runtime/object.h"

namespace engine {

Object::Object() {
    auto& slots = detail::gObjectSlots;
    auto& free = detail::gFreeObjectSlots;
    if (slots.empty()) {
        slots.emplace_back();  // slot 0 stays unused
    }
    if (!free.empty()) {
        _slot = free.back();
        free.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    detail::ObjectSlot& e = slots[_slot];
    // Starting from 0, a slot's first object gets 1, its destruction makes 2, and the next object
    // gets 3.
    _generation = ++e.generation;
    e.object = this;
}

Object::~Object() {
    detail::ObjectSlot& e = detail::gObjectSlots[_slot];
    e.object = nullptr;
    ++e.generation;  // every old Ref now mismatches
    detail::gFreeObjectSlots.push_back(_slot);
}

}  // namespace engine
