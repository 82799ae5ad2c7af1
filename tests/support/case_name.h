// Names for value-parameterised cases, so every test has a name a person can
// type and the same one in every build. Every test program sees this header
// first (the test targets force-include it), so a case type with a `name`
// member is listed by that name instead of its raw bytes, with no line in the
// test file. CaseName names cases by `name` in INSTANTIATE_TEST_SUITE_P;
// Identifier makes a case name out of the case's own text (flags, a URL).
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

template <class Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string_view>;
};

struct CaseName {
    template <NamedCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(std::string_view(info.param.name));
    }
};

// Letters and digits kept, every other run of characters one underscore:
// "--size 10x10" -> "size_10x10"; "Empty" for text without either. Long
// text is cut to its first kIdentifierLength characters.
constexpr std::size_t kIdentifierLength = 48;

inline std::string Identifier(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (name.size() >= kIdentifierLength) {
            break;
        }
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) {
            name += '_';
        }
        gap = false;
        name += c;
    }
    return name.empty() ? "Empty" : name;
}

inline std::string Identifier(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += word + " ";
    }
    return Identifier(text);
}

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
    *os << std::string_view(c.name);
}

}  // namespace testing_support

// Case types live in each test file's unnamed namespace, which is the same
// namespace as this one in that file, so argument-dependent lookup finds
// PrintTo there when gtest prints a case.
namespace {
using testing_support::PrintTo;
}  // namespace
