// The JSON summary a run writes at exit for tests to check (--report). The
// program fills "scene" and "frames"; subsystems add their own keys. A key,
// once published, keeps its name and meaning.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RunReport final {
public:
    using Json = nlohmann::ordered_json;
    using Section = std::function<Json()>;

    // Adds or replaces the key's producer; keys keep the order of first addition.
    void Set(const std::string& key, Section producer);
    Json Build() const;
    // Writes the report atomically; empty on success, else the problem.
    std::string WriteTo(const std::string& file) const;

private:
    std::vector<std::pair<std::string, Section>> _sections;
};

}  // namespace engine
