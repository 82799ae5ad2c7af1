// HTTP GET on worker threads, answered on the main thread: each request runs
// on a thread of its own (the game sends a handful a session), and its
// completion is posted to the world's main-thread queue, so callbacks run
// at the start of a frame like every other platform result. TLS peers are
// verified; loopback never goes through a proxy; every request has a
// connect and a total time-out, so a dead network ends in a failure instead
// of a wait for ever. The world owns the client (Of); destroying it cancels
// transfers in flight and waits for their threads (well under a second).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class World;

struct HttpRequest {
    std::string url;  // http or https
    float connectTimeoutSeconds = 15.0f;
    float totalTimeoutSeconds = 15.0f;
    // A longer body ends the transfer as a failure.
    std::size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
    // The transfer completed with a status below 400.
    bool ok = false;
    long status = 0;    // 0 when no answer arrived
    std::string error;  // empty when ok: the transfer's error or "HTTP status 500"
    std::string body;

    // A header of the final answer by name, in any case.
    std::optional<std::string> Header(std::string_view name) const;

    // Names in lower case; a repeated header keeps its last value.
    std::map<std::string, std::string> headers;
};

class HttpClient final {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(World& world);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The world's client, added as a service on first use.
    static HttpClient& Of(World& world);

    // Starts the request; done runs on the main thread once it has finished,
    // unless the client is destroyed first.
    void Get(HttpRequest request, Callback done);

    // Requests started and not yet answered on the worker.
    std::size_t InFlight() const { return _inFlight.load(); }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinished();

    World& _world;
    std::shared_ptr<std::atomic<bool>> _cancel;
    std::atomic<std::size_t> _inFlight{0};
    std::mutex _mutex;
    std::vector<Worker> _workers;
};

// Runs one request on the calling thread; the worker's body, for tools.
HttpResponse PerformGet(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

}  // namespace engine
