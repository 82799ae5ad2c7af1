/*
 * Hands each object a table slot and a generation number, and answers whether a given pair still
 * names a live object. Construction and destruction both advance the slot's generation, so a slot
 * used for the first time is live at 1, free at 2 and live again at 3. Freed slots are reused,
 * last freed first.
 */
#include "platform/runtime/object.h"

#include <vector>

namespace engine {
namespace {

struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Slot 0 stays unused so that a zeroed Ref is empty.
struct Table {
    std::vector<SlotEntry> slots{SlotEntry{}};
    std::vector<std::uint32_t> free;
};

// Built on first use, so objects with static lifetime can register whatever the initialization
// order.
Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = GetTable();
    if (!t.free.empty()) {
        _slot = t.free.back();
        t.free.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(SlotEntry{});
    }
    // Taken only after the push_back above, which may move the entries.
    SlotEntry& e = t.slots[_slot];
    _generation = ++e.generation;
    e.object = this;
}

Object::~Object() {
    Table& t = GetTable();
    SlotEntry& e = t.slots[_slot];
    e.object = nullptr;
    ++e.generation;  // every old Ref now mismatches
    t.free.push_back(_slot);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    const Table& t = GetTable();
    if (slot >= t.slots.size()) {
        return nullptr;
    }
    const SlotEntry& e = t.slots[slot];
    return e.generation == generation ? e.object : nullptr;
}

}  // namespace engine
