/*
 * Runs blocking libcurl transfers, each on its own thread. PerformGet hands a Transfer on its
 * stack to the callbacks, which collect headers and body and watch the cancel flag, then folds the
 * curl code and HTTP status into one response. Get moves that response into a closure for the
 * main-thread queue and marks its worker finished. A later Get joins finished workers; the
 * destructor raises the shared flag and joins the rest. The mutex guards the worker list, while
 * the flags and the in-flight count are atomics.
 */
#include "platform/net/http_client.h"

#include "platform/runtime/world.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which bytes above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns a view into the caller's text, so that text must outlive it. Line ends are stripped at
// the back because libcurl passes header lines with their CR LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

struct Transfer {
    HttpResponse response;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never exceeds maxBody, while exactly maxBody is
    // accepted. With a limit of 10 and 8 bytes held, a block of 3 is refused whole. The flag lets
    // PerformGet tell this from other write errors.
    if (t->response.body.size() + bytes > t->maxBody) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->response.body.append(data, bytes);
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        t->response.headers.clear();  // a redirect's or a 100's headers are not the answer's
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so a value such as a time of day keeps its own colons.
        t->response.headers[Lower(Trim(line.substr(0, colon)))] =
            std::string(Trim(line.substr(colon + 1)));
    }
    return bytes;
}

// A non-zero result makes libcurl abort with CURLE_ABORTED_BY_CALLBACK. A null flag means the
// transfer cannot be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
}

// At least 1, because libcurl reads 0 as its default or as no limit: 0.0002 s rounds to 0 and
// becomes 1 ms.
long Milliseconds(float seconds) {
    return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0));
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    auto it = headers.find(Lower(name));
    if (it == headers.end()) {
        return std::nullopt;
    }
    return it->second;
}

HttpResponse PerformGet(const HttpRequest& request, const std::atomic<bool>* cancel) {
    GlobalInit();
    Transfer t;
    t.maxBody = request.maxBodyBytes;
    t.cancel = cancel;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        t.response.error = "cannot start an HTTP transfer";
        return t.response;
    }
    // Must outlive the transfer. It starts empty so that an empty text afterwards means libcurl
    // wrote no detail.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(request.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // libcurl calls OnProgress only with this set to 0; without it cancelling would have no
    // effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(curl);
    // Must be read before the cleanup frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.response.status);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        // Tested first, since the curl code alone would only say that writing failed. On failure
        // the status and any partial body stay in the response.
        if (t.tooLarge) {
            t.response.error = "the answer is longer than " + std::to_string(t.maxBody) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            t.response.error = "the request was cancelled";
        } else {
            t.response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        }
        t.response.ok = false;
    } else if (t.response.status >= 400 || t.response.status == 0) {
        t.response.error = "HTTP status " + std::to_string(t.response.status);
        t.response.ok = false;
    } else {
        t.response.ok = true;
    }
    return t.response;
}

HttpClient::HttpClient(World& world)
    : _world(world), _cancel(std::make_shared<std::atomic<bool>>(false)) {
    GlobalInit();
}

HttpClient::~HttpClient() {
    // Raised before joining, so running transfers abort instead of using up their time-outs.
    // Holding the mutex during the joins cannot deadlock, as workers never take it.
    _cancel->store(true);
    std::lock_guard<std::mutex> lock(_mutex);
    for (Worker& w : _workers) {
        w.thread.join();
    }
}

HttpClient& HttpClient::Of(World& world) {
    if (auto* client = world.GetService<HttpClient>()) {
        return *client;
    }
    return *world.AddService(std::make_unique<HttpClient>(world));
}

void HttpClient::Get(HttpRequest request, Callback done) {
    JoinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Counted before the thread starts; otherwise a quick worker could decrement first and wrap
    // the unsigned count.
    ++_inFlight;
    std::thread thread([this, request = std::move(request), done = std::move(done), finished,
                        cancel = _cancel]() mutable {
        HttpResponse response = PerformGet(request, cancel.get());
        if (!cancel->load()) {
            // The client, and with it the world, is alive until this thread is joined.
            _world.MainThread().Post(
                [done = std::move(done), response = std::move(response)] { done(response); });
        }
        // Reached on cancellation too, where the response is dropped and done never runs.
        --_inFlight;
        finished->store(true);
    });
    std::lock_guard<std::mutex> lock(_mutex);
    _workers.push_back(Worker{std::move(thread), std::move(finished)});
}

void HttpClient::JoinFinished() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::erase_if(_workers, [](Worker& w) {
        if (!w.finished->load()) {
            return false;
        }
        // Joined before the entry is erased, because destroying a joinable std::thread terminates
        // the program.
        w.thread.join();
        return true;
    });
}

}  // namespace engine
