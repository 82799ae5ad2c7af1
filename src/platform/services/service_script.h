// How a local service replacement behaves, so scripts and tests can see the
// game's failure paths: every call succeeds, every call fails, or only the
// first call fails; results may arrive after a delay. Each service reads its
// own member of the services file given with --services, for example
//   {"signIn": {"mode": "fail-once"}, "savedGames": {"mode": "fail", "operations": ["commit"]}}
// A missing file or member means "succeed at once". Cheap value types.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ServicesFile;

struct ServiceBehaviour {
    enum class Mode : std::int32_t { Succeed = 0, Fail = 1, FailOnce = 2 };

    Mode mode = Mode::Succeed;
    // Real seconds between a request and its result.
    float delaySeconds = 0.0f;
    // The operations the mode applies to ("open", "read", "commit"); empty: all.
    std::vector<std::string> operations;
};

struct ServiceBehaviourReadResult {
    ServiceBehaviour behaviour;
    std::vector<std::string> warnings;  // what was ignored, and why
};

// Reads one member ("mode": "succeed" | "fail" | "fail-once", "delaySeconds",
// "operations"). Values of the wrong kind are reported and their defaults kept.
ServiceBehaviourReadResult ParseServiceBehaviour(const nlohmann::ordered_json& member,
                                                 std::string_view name);
// Reads member `name` of the services file; warnings are logged.
ServiceBehaviour ReadServiceBehaviour(const ServicesFile& services, std::string_view name);

// A behaviour in use: decides call by call whether an operation fails.
class ServiceScript final {
public:
    ServiceScript() = default;
    explicit ServiceScript(ServiceBehaviour behaviour) : _behaviour(std::move(behaviour)) {}

    // Whether this call of `operation` fails. A fail-once behaviour is spent
    // by the first call it fails.
    bool NextFails(std::string_view operation);
    float DelaySeconds() const { return _behaviour.delaySeconds; }
    const ServiceBehaviour& Behaviour() const { return _behaviour; }

private:
    bool AppliesTo(std::string_view operation) const;

    ServiceBehaviour _behaviour;
    bool _spent = false;
};

}  // namespace engine
