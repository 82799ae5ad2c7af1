// GAME_ASSERT is for programming errors only: it logs the message with its
// place and aborts in every build, because a broken invariant in the engine
// layer would otherwise corrupt a battle or a save silently.
#pragma once

#include "platform/core/log.h"

#include <cstdlib>

#define GAME_ASSERT(condition, message)                                                        \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            ::engine::Log().critical("assertion failed: {} ({}:{}): {}", #condition, __FILE__, \
                                     __LINE__, message);                                       \
            ::engine::Log().flush();                                                           \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
