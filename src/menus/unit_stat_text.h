// How the army screen writes a unit's numbers: plain values in their
// shortest form, range and speed as hundredths ("0.##": at most two
// decimals, no trailing zeros), the increase to the next level, and the
// level lines of the panels and the slots. Pure functions, no state.
#pragma once

#include <string>
#include <vector>

class UnitData;

namespace unit_stat_text {

// Range and speed are shown a hundred times larger than they are stored.
inline constexpr float kShownScale = 100.0f;

// 125.4 as "125.4", 100 as "100".
std::string Plain(float value);
// At most two decimals, no trailing zeros: 33.3 as "33.3", 125 as "125".
std::string TwoDecimals(float value);
// The value at `level` (1-based) times scale in the statistic's form, ""
// when the table has no such level.
std::string AtLevel(const std::vector<float>& table, int level, float scale);
// The increase from `level` to the next, times scale, as " +" and two
// decimals; "" when it is not positive or there is no next level.
std::string Increase(const std::vector<float>& table, int level, float scale);
// True when the value at `level` exceeds the value at the level below.
bool Rose(const std::vector<float>& table, int level);
// "Level 3" on the statistics panels.
std::string PanelLevel(int level);
// "Lvl 3", or "Max" at the unit's highest level, on the slots.
std::string SlotLevel(const UnitData& unit);

}  // namespace unit_stat_text
