// Enumerations shared by the whole game, stored as 32-bit integers; the save
// document writes them as their integer values.
#pragma once

#include <cstdint>
#include <string_view>

struct Enums final {
    enum class CurrencyType : std::int32_t { Regular = 0, Special = 1 };

    // The enumerator's name, as analytics reports it; "" for a value outside
    // the enumeration.
    static std::string_view Name(CurrencyType type) {
        switch (type) {
            case CurrencyType::Regular:
                return "Regular";
            case CurrencyType::Special:
                return "Special";
        }
        return "";
    }
};
