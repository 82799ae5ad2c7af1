/*
 * Keeps arguments unique by name and turns the reference into text through
 * Localization::GetString, once or again after locale changes.
 */
#include "platform/localization/localized_string.h"

#include <algorithm>
#include <utility>

namespace engine {

void LocalizedString::SetArgument(StringArgument argument) {
    const auto found = std::find_if(
        _arguments.begin(), _arguments.end(),
        [&](const StringArgument& existing) { return existing.name == argument.name; });
    if (found == _arguments.end()) {
        _arguments.push_back(std::move(argument));
    } else {
        *found = std::move(argument);
    }
}

std::string LocalizedString::Resolve(const Localization& localization) const {
    // Without this check an unset reference would show "#MISSING /#".
    return IsEmpty() ? std::string() : localization.GetString(_table, _entry, _arguments);
}

Subscription LocalizedString::Bind(Localization& localization,
                                   std::function<void(const std::string&)> onText) const {
    // Must run before onText is moved into the lambda below, which would leave it unusable here.
    onText(Resolve(localization));
    // The lambda refers to localization without owning it, so that object must outlive the
    // subscription.
    return localization.OnLocaleChanged.Subscribe(
        [copy = *this, &localization, onText = std::move(onText)] {
            onText(copy.Resolve(localization));
        });
}

}  // namespace engine
