/*
 * Turns one JSON member into a service behaviour and then decides, call by call, whether an
 * operation fails. Parsing does not stop at bad input: it starts from defaults, overwrites the
 * values that are well formed and gathers warnings about the rest, which ReadServiceBehaviour
 * logs. A ServiceScript holds the result together with a flag that records whether its single
 * failure has been used.
 */
#include "platform/services/service_script.h"

#include "platform/core/log.h"
#include "platform/services/services_file.h"
#include "platform/storage/json_io.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

ServiceBehaviourReadResult ParseServiceBehaviour(const nlohmann::ordered_json& member,
                                                 std::string_view name) {
    ServiceBehaviourReadResult result;
    auto warn = [&](std::string_view what) {
        result.warnings.push_back(fmt::format("services: \"{}\": {}", name, what));
    };
    if (!member.is_object()) {
        warn("expected an object; the service succeeds");
        return result;
    }
    ServiceBehaviour& b = result.behaviour;
    if (const auto mode = member.find("mode"); mode != member.end()) {
        // A mode that is not a string becomes empty text, matches no name and ends in the same
        // warning as a misspelt one.
        const std::string text = mode->is_string() ? mode->get<std::string>() : std::string();
        if (text == "succeed") {
            b.mode = ServiceBehaviour::Mode::Succeed;
        } else if (text == "fail") {
            b.mode = ServiceBehaviour::Mode::Fail;
        } else if (text == "fail-once") {
            b.mode = ServiceBehaviour::Mode::FailOnce;
        } else {
            warn(
                fmt::format("mode {} is not \"succeed\", \"fail\" or \"fail-once\"", mode->dump()));
        }
    }
    if (const auto delay = member.find("delaySeconds"); delay != member.end()) {
        // The range is checked as a double before narrowing, so a negative or too large delay is
        // reported and the delay stays 0.
        if (delay->is_number() && delay->get<double>() >= 0.0 &&
            json::FitsFloat(delay->get<double>())) {
            b.delaySeconds = delay->get<float>();
        } else {
            warn(fmt::format("delaySeconds {} is not a number of seconds", delay->dump()));
        }
    }
    if (const auto operations = member.find("operations"); operations != member.end()) {
        // The list is taken whole or not at all: ["commit", 3] is refused, leaving no names, and
        // the mode then covers every operation. An empty list is accepted and means the same.
        const bool allStrings =
            operations->is_array() &&
            std::all_of(operations->begin(), operations->end(),
                        [](const nlohmann::ordered_json& o) { return o.is_string(); });
        if (allStrings) {
            for (const auto& o : *operations) {
                b.operations.push_back(o.get<std::string>());
            }
        } else {
            warn("operations must be a list of operation names; the mode applies to all");
        }
    }
    return result;
}

ServiceBehaviour ReadServiceBehaviour(const ServicesFile& services, std::string_view name) {
    const nlohmann::ordered_json* member = services.Member(name);
    if (member == nullptr) {
        return {};
    }
    ServiceBehaviourReadResult read = ParseServiceBehaviour(*member, name);
    for (const std::string& warning : read.warnings) {
        Log().warn("{}", warning);
    }
    return read.behaviour;
}

bool ServiceScript::AppliesTo(std::string_view operation) const {
    const auto& ops = _behaviour.operations;
    return ops.empty() || std::find(ops.begin(), ops.end(), operation) != ops.end();
}

bool ServiceScript::NextFails(std::string_view operation) {
    // Operations outside the list return before the flag is touched. With fail-once on "commit",
    // an open succeeds, the first commit fails, and later commits succeed.
    if (!AppliesTo(operation)) {
        return false;
    }
    switch (_behaviour.mode) {
        case ServiceBehaviour::Mode::Succeed:
            return false;
        case ServiceBehaviour::Mode::Fail:
            return true;
        case ServiceBehaviour::Mode::FailOnce:
            // One flag serves the whole script, so with several operations listed the first of
            // them to be called uses up the failure.
            if (_spent) {
                return false;
            }
            _spent = true;
            return true;
    }
    return false;
}

}  // namespace engine
