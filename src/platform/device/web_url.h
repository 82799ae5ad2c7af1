// The check every web link passes before the game hands it to the system:
// http or https, a plain host name or address, an optional port, and nothing
// that could make the system do something else (other schemes, user names
// in the host, spaces, control or unencoded characters). Pure, cheap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxWebUrlLength = 2048;

// Empty when url may be opened; otherwise why not.
std::string CheckWebUrl(std::string_view url);

}  // namespace engine
