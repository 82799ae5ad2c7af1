/*
 * Turns level tables and single values into display text. Tables are read by level from 1, so
 * Has() comes before each lookup by At(), and a missing level gives an empty string or false
 * instead of a read outside the table.
 */
#include "menus/unit_stat_text.h"

#include "core/unit_data.h"

#include <fmt/format.h>

#include <cmath>

namespace unit_stat_text {

namespace {

bool Has(const std::vector<float>& table, int level) {
    return level >= 1 && static_cast<std::size_t>(level) <= table.size();
}

float At(const std::vector<float>& table, int level) {
    return table[static_cast<std::size_t>(level - 1)];
}

}  // namespace

std::string Plain(float value) {
    return fmt::format("{}", value);
}

std::string TwoDecimals(float value) {
    // Rounded in double so 0.61 × 100 (60.9999…) reads 61.
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // A small negative such as -0.001 rounds to -0.0, which would print with a minus sign; the
    // comparison replaces it with plain zero.
    std::string text = fmt::format("{:.2f}", rounded == 0.0 ? 0.0 : rounded);
    // 100.00 loses zeros only as far as "100.", because the point stops the loop and keeps the
    // zeros of the whole part. The point itself goes next.
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string AtLevel(const std::vector<float>& table, int level, float scale) {
    if (!Has(table, level)) {
        return "";
    }
    return scale == 1.0f ? Plain(At(table, level)) : TwoDecimals(At(table, level) * scale);
}

std::string Increase(const std::vector<float>& table, int level, float scale) {
    if (!Has(table, level) || !Has(table, level + 1)) {
        return "";
    }
    const float increase = (At(table, level + 1) - At(table, level)) * scale;
    const std::string shown = TwoDecimals(increase);
    // A gain of 0.004 is positive but would read "0", so it is left out too.
    if (increase <= 0.0f || shown == "0") {
        return "";
    }
    return " +" + shown;
}

bool Rose(const std::vector<float>& table, int level) {
    return Has(table, level) && Has(table, level - 1) && At(table, level) > At(table, level - 1);
}

std::string PanelLevel(int level) {
    return "Level " + std::to_string(level);
}

std::string SlotLevel(const UnitData& unit) {
    return unit.Level < unit.MaxLevel ? "Lvl " + std::to_string(unit.Level) : "Max";
}

}  // namespace unit_stat_text
