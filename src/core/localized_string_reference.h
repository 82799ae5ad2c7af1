// A designer reference to one string-table entry (table and entry key). The
// localization layer turns it into text in the selected language.
#pragma once

#include <string>

struct LocalizedStringReference {
    std::string Table;
    std::string Entry;

    bool operator==(const LocalizedStringReference&) const = default;
};
