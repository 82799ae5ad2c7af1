#include "presentation/utility_extensions.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/http_client.h"
#include "platform/render/animator.h"
#include "platform/runtime/world.h"
#include "platform/storage/deployment_config.h"

#include <cmath>
#include <memory>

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
    if (request.url.empty()) {
        engine::Log().error("Connectivity: no address is configured");
        callback("no connectivity address is configured", false);
        co_return;
    }

    struct Answer {
        bool arrived = false;
        engine::HttpResponse response;
    };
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
    callback(*date, true);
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
    return std::fmod(animator.NormalizedTime(), 1.0f) > 0.9f;
}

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
