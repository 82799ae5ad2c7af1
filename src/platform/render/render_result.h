// Outcome of a rendering call that can fail (a window, a texture, an image
// file): the value, or an error text fit for the log and for the player.
// Nothing in the render module throws; callers test Ok() and read Error().
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

template <typename T = std::monostate>
class RenderResult final {
public:
    static RenderResult Success(T value = T{}) {
        RenderResult r;
        r._value = std::move(value);
        return r;
    }
    static RenderResult Failure(std::string error) {
        RenderResult r;
        r._error = error.empty() ? std::string("unknown error") : std::move(error);
        return r;
    }

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Only when Ok().
    T& Value() { return *_value; }
    const T& Value() const { return *_value; }
    // Empty when Ok().
    const std::string& Error() const { return _error; }

private:
    RenderResult() = default;
    std::optional<T> _value;
    std::string _error;
};

using RenderStatus = RenderResult<std::monostate>;

}  // namespace engine
