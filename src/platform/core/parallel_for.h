// Independent work spread over every core: ParallelFor runs work(i) for each
// i in [0, count) on up to hardware_concurrency threads, the caller's among
// them, and returns when all are done. For start-up work that only reads
// its inputs and writes its own slot (decoding art, synthesising sounds);
// work(i) must not touch the world or anything another i touches.
// helperDone, when given, runs on each helper thread just before it ends
// (to free what a library keeps per thread).
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work,
                 const std::function<void()>& helperDone = {});

}  // namespace engine
