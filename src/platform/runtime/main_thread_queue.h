// Work posted from any thread (HTTP completions, service results) and run on
// the main thread at the start of the next frame, so game code never needs a
// lock. Posting is thread-safe; draining happens only on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue final {
public:
    void Post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(_mutex);
        _pending.push_back(std::move(work));
    }

    // Runs what was posted before the call; work posted while draining waits
    // for the next frame.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            batch.swap(_pending);
        }
        for (auto& work : batch) {
            work();
        }
    }

    std::size_t PendingCount() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _pending.size();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

}  // namespace engine
