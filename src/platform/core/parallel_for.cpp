/*
 * Threads draw indices from one shared atomic counter until it reaches count, so uneven items
 * balance themselves.
 */
#include "platform/core/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace engine {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work,
                 const std::function<void()>& helperDone) {
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The caller drains too: 3 items on 8 cores need 2 helpers. A count of 0 must not reach the
    // subtraction, which would wrap.
    const std::size_t helpers = std::min(count, cores) > 0 ? std::min(count, cores) - 1 : 0;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        threads.emplace_back([&] {
            drain();
            if (helperDone) {
                helperDone();
            }
        });
    }
    drain();
    // The helpers use this frame's locals by reference, so they must end first.
    for (std::thread& t : threads) {
        t.join();
    }
}

}  // namespace engine
