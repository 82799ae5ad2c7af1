// Small utilities shared by several components. The connectivity check
// both proves the device is online and yields the web server's date, the
// game's only trusted clock for daily resets. No state of its own: a
// component makes one over its world when it needs it.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/routine.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class World;
}  // namespace engine

class UtilityExtensions final {
public:
    // Deployment keys of the check.
    static constexpr const char* kConnectivityUrlKey = "connectivityCheckUrl";
    static constexpr const char* kConnectivityTimeoutKey = "connectivityTimeoutSeconds";
    static constexpr float kDefaultConnectivityTimeout = 15.0f;

    // A server date is trusted only from the day this program was built
    // (no real answer can be older) to a century after it.
    static std::chrono::sys_days EarliestTrustedDate();
    static std::chrono::sys_days LatestTrustedDate();
    // The header's moment when it is an HTTP date inside the trusted span;
    // otherwise nothing.
    static std::optional<std::chrono::system_clock::time_point> TrustedServerDate(
        std::string_view dateHeader);

    explicit UtilityExtensions(engine::World& world) : _world(&world) {}

    // A timed routine to start on one of the caller's components, so it
    // stops with that component. GETs the deployment's connectivity page;
    // on an answer below 400 whose "date" header is a trusted server date
    // (TrustedServerDate), callback(that header, true); on a transfer error,
    // an error status, a missing, malformed or implausible date or the
    // time-out (connect and total, 15 s unless the deployment says
    // otherwise), callback(the error text, false). The routine keeps
    // nothing of this object past its start, so a temporary will do.
    engine::Routine CheckInternetConnection(
        std::function<void(const std::string& response, bool success)> callback);

    // Length in seconds of the first clip named animationName; 0 and the
    // error line "animation clip not found" when there is none.
    float GetAnimationLength(std::string_view animationName, const engine::Animator& animator);
    // The current state is in the last tenth of one of its cycles.
    bool IsAnimationFinished(const engine::Animator& animator);
    bool Contains(std::uint32_t layerMask, int layer);
    // In pixels.
    engine::Vec2 GetCenterOfScreen();

private:
    engine::World* _world;
};
