// A reference to one localised text: string table, entry key and named
// arguments, resolved against the selected locale whenever it is shown.
// Components keep one as a value (a unit's name, "unlocksAt" with its star
// count) and Bind it to a text so the text follows language changes.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/localization.h"

#include <functional>
#include <string>

namespace engine {

class LocalizedString final {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry, StringArguments arguments = {})
        : _table(std::move(table)), _entry(std::move(entry)), _arguments(std::move(arguments)) {}

    const std::string& Table() const { return _table; }
    const std::string& Entry() const { return _entry; }
    const StringArguments& Arguments() const { return _arguments; }
    // A string that refers to no entry (an unset designer field) resolves to "".
    bool IsEmpty() const { return _table.empty() && _entry.empty(); }

    // Replaces the argument of that name, or adds it.
    void SetArgument(StringArgument argument);

    // The text in the selected locale, with the arguments filled in.
    std::string Resolve(const Localization& localization) const;

    // Calls `onText` with the text now and again each time OnLocaleChanged
    // fires, until the returned Subscription is reset or destroyed. The
    // binding keeps a copy of this string: after changing the arguments,
    // bind again.
    [[nodiscard]] Subscription Bind(Localization& localization,
                                    std::function<void(const std::string&)> onText) const;

    bool operator==(const LocalizedString&) const = default;

private:
    std::string _table;
    std::string _entry;
    StringArguments _arguments;
};

}  // namespace engine
