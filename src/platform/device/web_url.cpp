/*
 * Decides whether a link may be opened and answers with a reason text, where an empty string means
 * accepted. CheckWebUrl first scans the raw characters, then cuts the address into scheme,
 * authority and port, stopping at the first rule broken. CheckHostName and CheckPort judge their
 * pieces in the same way, so their text goes straight back to the caller. Nothing is stored
 * between calls, and the pieces are views into the caller's string.
 */
#include "platform/device/web_url.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The cast matters because the cctype functions are undefined for negative values other than EOF,
// which a plain char can hold.
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Walks the name one dot-separated label at a time; "a..b", a leading dot and a trailing dot each
// produce an empty label and are refused.
std::string CheckHostName(std::string_view host) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty()) {
            return "the host name has an empty part";
        }
        if (!std::all_of(label.begin(), label.end(),
                         [](char c) { return IsAlnum(c) || c == '-'; })) {
            return "the host name may hold only letters, digits, '-' and '.'";
        }
        if (label.front() == '-' || label.back() == '-') {
            return "a part of the host name starts or ends with '-'";
        }
        if (dot == std::string_view::npos) {
            return {};
        }
        start = dot + 1;
    }
}

std::string CheckPort(std::string_view port) {
    // At most five digits keeps the value at 99999 or below, so stoi cannot overflow; "70000"
    // passes here and fails the range test.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return "the port is not a number";
    }
    const int value = std::stoi(std::string(port));
    if (value < 1 || value > 65535) {
        return "the port is out of range";
    }
    return {};
}

}  // namespace

std::string CheckWebUrl(std::string_view url) {
    if (url.empty()) {
        return "the address is empty";
    }
    if (url.size() > kMaxWebUrlLength) {
        return "the address is longer than " + std::to_string(kMaxWebUrlLength) + " characters";
    }
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c >= 0x7F) {
            return "the address has a space, control or non-ASCII character";
        }
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos) {
            return "the address has a character that must be percent-encoded";
        }
        // Both digits must lie inside the string: for "a%4", i is 1 and i + 2 equals the size 3,
        // so it is refused before url[i + 2] is read.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
            return "the address has a broken percent escape";
        }
    }

    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return "the address has no scheme";
    }
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") {
        return "only http and https addresses open, not " + scheme + ":";
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        return "the address has no host";
    }
    rest.remove_prefix(2);
    // With no "/", "?" or "#" the search gives npos, and the whole rest is the authority.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return "addresses with a user name are refused";
    }

    std::string_view host;
    std::string_view afterHost;
    // Brackets are handled first because an IPv6 address holds colons itself: "[::1]:80" gives
    // host "::1" and afterHost ":80".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return "the host address has no closing ']'";
        }
        host = authority.substr(1, close - 1);
        afterHost = authority.substr(close + 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(),
                                         [](char c) { return IsHex(c) || c == ':' || c == '.'; })) {
            return "the host address is not an IPv6 address";
        }
    } else {
        // The first colon ends the host, so "a:1:2" leaves ":1:2", which CheckPort refuses.
        const std::size_t portColon = authority.find(':');
        host = authority.substr(0, portColon);
        afterHost =
            portColon == std::string_view::npos ? std::string_view() : authority.substr(portColon);
        if (host.empty()) {
            return "the address has no host";
        }
        if (std::string error = CheckHostName(host); !error.empty()) {
            return error;
        }
    }
    if (!afterHost.empty()) {
        if (afterHost.front() != ':') {
            return "the host is followed by something other than a port";
        }
        if (std::string error = CheckPort(afterHost.substr(1)); !error.empty()) {
            return error;
        }
    }
    return {};
}

}  // namespace engine
