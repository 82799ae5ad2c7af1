#include "platform/device/device.h"

#include "platform/core/log.h"
#include "platform/device/web_url.h"

namespace engine {

namespace {

// A refused link can hold anything; log a short, printable version of it.
std::string Printable(std::string_view url) {
    constexpr std::size_t kShown = 120;
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (url.size() > kShown) {
        out += "...";
    }
    return out;
}

}  // namespace

bool Device::OpenUrl(std::string_view url) {
    if (std::string error = CheckWebUrl(url); !error.empty()) {
        Log().warn("Device: refused to open \"{}\": {}", Printable(url), error);
        return false;
    }
    return OpenCheckedUrl(std::string(url));
}

}  // namespace engine
