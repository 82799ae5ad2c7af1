// The first component of a type below an entity (not on it), depth-first
// and including hidden children: how the battle buttons find their texts
// and effects among their parts.
#pragma once

#include "platform/runtime/entity.h"

namespace battle_ui_detail {

template <typename T>
T* FirstInChildren(const engine::Entity& entity) {
    for (std::size_t i = 0; i < entity.ChildCount(); ++i) {
        if (T* found = entity.GetChild(i)->GetComponentInChildren<T>(true)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace battle_ui_detail
