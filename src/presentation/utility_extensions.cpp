/*
 * Asks a configured web address for its date, decides whether that date can be believed, and adds
 * a few stateless helpers for animators, layer masks and the screen. The check is a coroutine: it
 * sends the request, waits for the reply, then rejects a bad answer in stages, each with its own
 * error text. TrustedServerDate takes its span from the two date functions, and both of those
 * derive from the day the program was compiled.
 */
#include "presentation/utility_extensions.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/http_client.h"
#include "platform/net/http_date.h"
#include "platform/render/animator.h"
#include "platform/runtime/world.h"
#include "platform/storage/deployment_config.h"

#include <date/date.h>

#include <cmath>
#include <memory>
#include <sstream>

engine::Routine UtilityExtensions::CheckInternetConnection(
    std::function<void(const std::string& response, bool success)> callback) {
    engine::World& world = *_world;
    const auto* deployment = world.GetService<engine::DeploymentConfig>();
    engine::HttpRequest request;
    if (deployment != nullptr) {
        request.url = deployment->String(kConnectivityUrlKey);
        const float timeout =
            deployment->Float(kConnectivityTimeoutKey, kDefaultConnectivityTimeout);
        request.connectTimeoutSeconds = timeout;
        request.totalTimeoutSeconds = timeout;
    }
    // Covers two cases at once: without a deployment service the address was never set, and with
    // one it may be empty. The callback then runs before any wait.
    if (request.url.empty()) {
        engine::Log().error("Connectivity: no address is configured");
        callback("no connectivity address is configured", false);
        co_return;
    }

    struct Answer {
        bool arrived = false;
        engine::HttpResponse response;
    };
    // Shared with the reply handler, because the routine can stop with its component while the
    // request is under way; the handler's own reference keeps the target of its writes alive.
    auto answer = std::make_shared<Answer>();
    engine::HttpClient::Of(world).Get(request, [answer](const engine::HttpResponse& r) {
        answer->response = r;
        answer->arrived = true;
    });
    // A named awaitable: g++ 12 destroys a lambda held by a temporary in a
    // co_await expression twice.
    engine::WaitUntil arrived{[answer] { return answer->arrived; }};
    co_await arrived;

    const engine::HttpResponse& r = answer->response;
    if (!r.ok) {
        callback(r.error, false);
        co_return;
    }
    const std::optional<std::string> date = r.Header("date");
    if (!date || date->empty()) {
        // Callers take the date as the trusted clock; an answer without one proves nothing.
        callback("the answer has no date header", false);
        co_return;
    }
    // TrustedServerDate would refuse a malformed header too; parsing it first gives that case its
    // own error text.
    if (!engine::ParseHttpDate(*date)) {
        callback("the date header \"" + *date + "\" is not an HTTP date", false);
        co_return;
    }
    if (!TrustedServerDate(*date)) {
        callback("the date header \"" + *date + "\" is not a plausible date", false);
        co_return;
    }
    callback(*date, true);
}

std::chrono::sys_days UtilityExtensions::EarliestTrustedDate() {
    // The compiler's "Mmm dd yyyy"; the day before, so no time zone of the
    // build machine makes a same-day answer look older than the program.
    std::istringstream in(__DATE__);
    date::sys_days built;
    in >> date::parse("%b %d %Y", built);
    if (in.fail()) {
        // Falls back to 1 January 1970; the latest date follows it and becomes 1 January 2070.
        return std::chrono::sys_days{std::chrono::days{0}};
    }
    return built - std::chrono::days{1};
}

std::chrono::sys_days UtilityExtensions::LatestTrustedDate() {
    // A hundred years of 365.25 days.
    return EarliestTrustedDate() + std::chrono::days{36525};
}

std::optional<std::chrono::system_clock::time_point> UtilityExtensions::TrustedServerDate(
    std::string_view dateHeader) {
    const std::optional<std::chrono::system_clock::time_point> moment =
        engine::ParseHttpDate(dateHeader);
    // The first day counts from its midnight UTC; the last is excluded.
    if (!moment || *moment < EarliestTrustedDate() || *moment >= LatestTrustedDate()) {
        return std::nullopt;
    }
    return moment;
}

float UtilityExtensions::GetAnimationLength(std::string_view animationName,
                                            const engine::Animator& animator) {
    for (const engine::AnimationClip& clip : animator.Clips()) {
        if (clip.name == animationName) {
            return clip.Length();
        }
    }
    engine::Log().error("animation clip not found");
    return 0.0f;
}

bool UtilityExtensions::IsAnimationFinished(const engine::Animator& animator) {
    // The whole part counts finished cycles: 2.95 leaves 0.95 and passes, 2.5 leaves 0.5 and does
    // not.
    return std::fmod(animator.NormalizedTime(), 1.0f) > 0.9f;
}

// A layer outside 0 to 31 has no bit, and shifting by it would be undefined. With mask 5, layer 2
// adds bit 4 and changes nothing, so it is contained; layer 1 turns 5 into 7, so it is not.
bool UtilityExtensions::Contains(std::uint32_t layerMask, int layer) {
    if (layer < 0 || layer > 31) {
        return false;
    }
    const std::uint32_t bit = 1u << static_cast<unsigned>(layer);
    return layerMask == (layerMask | bit);
}

engine::Vec2 UtilityExtensions::GetCenterOfScreen() {
    const auto* input = _world->GetService<engine::Input>();
    if (input == nullptr) {
        return {};
    }
    return {static_cast<float>(input->ScreenWidth()) * 0.5f,
            static_cast<float>(input->ScreenHeight()) * 0.5f};
}
