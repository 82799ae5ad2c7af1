/*
 * Folds the battles of all seeds into one summary per level and renders the result as a text
 * table, JSON or an SVG chart. Summarise groups the tries by level and then by seed, takes the
 * rates from first tries and the coins and army from each seed's last one. The renderers only read
 * the finished report, and they share FactionName for their labels. The order of levels comes from
 * the sorted key, but the order of tries comes from the input, so a seed's attempts must arrive in
 * the order they were played.
 */
#include "balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace {

using LevelKey = std::tuple<int, int, int>;  // arena last, faction, level

// Campaign level 4 of faction 1 becomes (0, 1, 4) and arena ladder number 2 becomes (1, 0, 2), so
// sorting puts the campaign first, faction by faction. The arena's faction is fixed at 0 to keep
// the ladder in one group.
LevelKey KeyOf(const Attempt& a) {
    return {a.Mode == "arena" ? 1 : 0, a.Mode == "arena" ? 0 : a.Faction, a.Level};
}

// Rounded to `digits` decimals, so the JSON shows 2.3 and not 2.3000000000000003.
double Round(double v, int digits) {
    // With three digits, 0.6667 is scaled to 666.7, rounded to 667 and divided back to 0.667.
    // Halves round away from zero.
    const double scale = std::pow(10.0, digits);
    return std::round(v * scale) / scale;
}

// An index without a name is shown as its number, which also covers an empty name list. The chart
// groups its lines by this text, so it is more than a label there.
std::string FactionName(const BalanceReport& report, const LevelSummary& level) {
    if (level.Mode == "arena") {
        return "Arena";
    }
    return level.Faction >= 0 && level.Faction < static_cast<int>(report.FactionNames.size())
               ? report.FactionNames[static_cast<std::size_t>(level.Faction)]
               : std::to_string(level.Faction);
}

// Uses ordered_json so that the keys appear in the order they are set here; plain nlohmann::json
// would sort them by name.
nlohmann::ordered_json LevelJson(const BalanceReport& report, const LevelSummary& l) {
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    for (const LevelSummary::Unit& u : l.Units) {
        units.push_back(
            {{"name", u.Name}, {"level", Round(u.Level, 1)}, {"owned", Round(u.Owned, 2)}});
    }
    nlohmann::ordered_json j;
    j["mode"] = l.Mode;
    // A default-constructed value is JSON null. Both branches are spelled as JSON because the two
    // sides of ?: need a common type.
    j["faction"] = l.Mode == "arena" ? nlohmann::ordered_json()
                                     : nlohmann::ordered_json(FactionName(report, l));
    j["level"] = l.Level;
    j["name"] = l.Name;
    j["seeds"] = l.Seeds;
    j["winRate"] = Round(l.WinRate, 3);
    // Arena battles pay no stars.
    if (l.Mode == "arena") {
        // Null keeps "does not apply" apart from a real rate of 0.
        j["threeStarRate"] = nullptr;
        j["stars"] = nullptr;
    } else {
        j["threeStarRate"] = Round(l.ThreeStarRate, 3);
        j["stars"] = l.FirstStars;
    }
    j["meanSeconds"] = Round(l.MeanSeconds, 1);
    j["coinsAfter"] = Round(l.CoinsAfter, 0);
    j["coinsEarned"] = Round(l.CoinsEarned, 0);
    j["coinsSpent"] = Round(l.CoinsSpent, 0);
    j["passed"] = l.Passed;
    j["units"] = units;
    return j;
}

}  // namespace

BalanceReport Summarise(const std::vector<Attempt>& attempts,
                        std::vector<std::string> factionNames) {
    BalanceReport report;
    report.FactionNames = std::move(factionNames);
    // The tries of each seed on each level, replays left out.
    std::map<LevelKey, std::map<std::uint64_t, std::vector<const Attempt*>>> byLevel;
    // Replays are dropped as battles, so they touch neither the rates nor the mean length. The
    // stored pointers refer into the caller's vector, which must stay unchanged while byLevel is
    // in use.
    for (const Attempt& a : attempts) {
        if (!a.Replay) {
            byLevel[KeyOf(a)][a.Seed].push_back(&a);
        }
    }
    for (const auto& [key, seeds] : byLevel) {
        LevelSummary s;
        // A group exists only because an attempt was pushed into it, so front() and back() always
        // find one. Any attempt will do here, as the mode, faction and level are what the group
        // was formed by.
        const Attempt& any = *seeds.begin()->second.front();
        s.Mode = any.Mode;
        s.Faction = any.Mode == "arena" ? -1 : any.Faction;
        s.Level = any.Level;
        s.Name = any.Name;
        // Counts the seeds that have a record for this level, not the seeds asked for: a player
        // who stopped earlier does not lower the rates of later levels.
        s.Seeds = static_cast<int>(seeds.size());
        int firstWins = 0;
        int threeStars = 0;
        int battles = 0;
        double seconds = 0.0;
        std::map<std::string, std::pair<int, int>> units;  // seeds owning, level sum
        std::vector<std::string> unitOrder;
        for (const auto& [seed, tries] : seeds) {
            int first = 0;
            bool won = false;
            for (const Attempt* t : tries) {
                // Such a record adds no battle and no seconds, but its seed still counts in Seeds.
                // With four seeds, two first-try wins and one seed that never fought, the win rate
                // is 2/4, not 2/3.
                if (t->Try == 0) {
                    continue;  // never reached a battle
                }
                ++battles;
                seconds += t->Seconds;
                won = won || t->Won;
                // Only the first try feeds the win rate and the stars; a loss counts as 0 stars
                // whatever the record says. Later tries matter for passing and for the mean
                // length.
                if (t->Try == 1) {
                    first = t->Won ? t->Stars : 0;
                    firstWins += t->Won ? 1 : 0;
                }
            }
            threeStars += first == 3 ? 1 : 0;
            // The clamp keeps the index within the four counters. Counter 0 takes the seeds that
            // lost their first try or never fought, along with wins without a star.
            ++s.FirstStars[static_cast<std::size_t>(std::clamp(first, 0, 3))];
            // One seed without a win on any try is enough to fail the level. This can only clear
            // the flag, so it relies on a new LevelSummary starting with it set.
            s.Passed = s.Passed && won;
            // Earned and spent are running totals, so the last try alone holds the seed's final
            // figures; adding up its tries would count coins twice. These fields hold sums over
            // the seeds until they are divided below.
            const Attempt& last = *tries.back();
            s.CoinsAfter += last.CoinsAfter;
            s.CoinsEarned += static_cast<double>(last.CoinsEarned);
            s.CoinsSpent += static_cast<double>(last.CoinsSpent);
            for (const UnitLevel& u : last.Units) {
                // The map sorts by name, so unitOrder remembers the order in which units were
                // first met and the report keeps the army's own order.
                if (units.find(u.Name) == units.end()) {
                    unitOrder.push_back(u.Name);
                }
                auto& [owning, levels] = units[u.Name];
                ++owning;
                levels += u.Level;
            }
        }
        const double n = static_cast<double>(s.Seeds);
        s.WinRate = firstWins / n;
        s.ThreeStarRate = threeStars / n;
        s.MeanSeconds = battles > 0 ? seconds / battles : 0.0;
        s.CoinsAfter /= n;
        s.CoinsEarned /= n;
        s.CoinsSpent /= n;
        // The mean level is over the owners, the owned share over all seeds: if 4 of 10 seeds have
        // a unit and its levels add up to 10, it shows level 2.5 and a share of 0.4. A name gets
        // into unitOrder only with an owner, so the division never meets zero.
        for (const std::string& name : unitOrder) {
            const auto& [owning, levels] = units[name];
            s.Units.push_back({name, static_cast<double>(levels) / owning, owning / n});
        }
        report.Levels.push_back(std::move(s));
    }
    // The index follows the sorted order, so a campaign level comes before any arena one. Without
    // a failed level the field keeps its initial value, which readers test for being negative.
    for (std::size_t i = 0; i < report.Levels.size(); ++i) {
        if (!report.Levels[i].Passed) {
            report.FirstNotPassed = static_cast<int>(i);
            break;
        }
    }
    return report;
}

std::string ReportTable(const BalanceReport& report) {
    std::string out;
    char line[512];
    // The column widths are repeated in the row format below, so a change to one needs the same
    // change in the other.
    std::snprintf(line, sizeof line, "%-8s %-3s %-22s %5s %6s %6s %-11s %7s %8s %8s %7s  %s\n",
                  "faction", "lvl", "name", "seeds", "win%", "3star%", "1st0-3*", "secs", "earned",
                  "spent", "coins", "units (mean level)");
    out += line;
    for (const LevelSummary& l : report.Levels) {
        std::string units;
        for (const LevelSummary::Unit& u : l.Units) {
            char part[96];
            std::snprintf(part, sizeof part, "%s%s %.1f", units.empty() ? "" : ", ", u.Name.c_str(),
                          u.Level);
            units += part;
        }
        const bool arena = l.Mode == "arena";
        // Arena rows keep these dashes. They are text because a campaign row fills them with
        // formatted figures, such as "1/0/2/7" for ten seeds.
        char stars[32] = "-";
        char threeStars[16] = "-";
        if (!arena) {
            std::snprintf(stars, sizeof stars, "%d/%d/%d/%d", l.FirstStars[0], l.FirstStars[1],
                          l.FirstStars[2], l.FirstStars[3]);
            std::snprintf(threeStars, sizeof threeStars, "%.0f", 100.0 * l.ThreeStarRate);
        }
        std::snprintf(line, sizeof line,
                      "%-8s %3d %-22s %5d %6.0f %6s %-11s %7.1f %8.0f %8.0f %7.0f  %s%s\n",
                      FactionName(report, l).c_str(), l.Level, l.Name.c_str(), l.Seeds,
                      100.0 * l.WinRate, threeStars, stars, l.MeanSeconds, l.CoinsEarned,
                      l.CoinsSpent, l.CoinsAfter, units.c_str(), l.Passed ? "" : "  NOT PASSED");
        out += line;
    }
    if (report.FirstNotPassed >= 0) {
        const LevelSummary& l = report.Levels[static_cast<std::size_t>(report.FirstNotPassed)];
        out += "first level not passed: " + FactionName(report, l) + " " + std::to_string(l.Level) +
               " (" + l.Name + ")\n";
    } else {
        out += "every level played was passed\n";
    }
    return out;
}

nlohmann::ordered_json ReportJson(const BalanceReport& report) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelSummary& l : report.Levels) {
        levels.push_back(LevelJson(report, l));
    }
    nlohmann::ordered_json j;
    j["levels"] = levels;
    // Repeats the whole level object rather than its index, so a reader need not search the list;
    // null means every level was passed.
    j["firstNotPassed"] =
        report.FirstNotPassed >= 0
            ? LevelJson(report, report.Levels[static_cast<std::size_t>(report.FirstNotPassed)])
            : nlohmann::ordered_json();
    return j;
}

std::string ReportChart(const BalanceReport& report) {
    // Two panels, win rate over 3-star rate, level number along x; one line
    // per faction and one for the arena ladder.
    constexpr double kWidth = 960, kPanel = 260, kLeft = 60, kRight = 150, kTop = 40, kGap = 60;
    static const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e"};
    // Each name gets one line in the chart. The map would give them alphabetically, so order keeps
    // the sequence of first appearance, which decides the colours and the legend rows.
    std::map<std::string, std::vector<const LevelSummary*>> lines;
    std::vector<std::string> order;
    int maxLevel = 1;
    for (const LevelSummary& l : report.Levels) {
        const std::string name = FactionName(report, l);
        if (lines.find(name) == lines.end()) {
            order.push_back(name);
        }
        lines[name].push_back(&l);
        // Campaign levels count from 0 and are drawn one higher, while ladder numbers are used as
        // they are. Both share one axis, and the same conversion is repeated where the points are
        // drawn.
        maxLevel = std::max(maxLevel, l.Mode == "arena" ? l.Level : l.Level + 1);
    }
    const double plotW = kWidth - kLeft - kRight;
    // Spreads levels 1 to maxLevel over the plot, which is 960 - 60 - 150 = 750 wide. With 11
    // levels, level 1 lies at 60, level 6 at 435 and level 11 at 810. A single level goes to the
    // middle, as the formula would divide by zero.
    auto x = [&](int n) {
        return kLeft + plotW * (maxLevel > 1 ? (n - 1.0) / (maxLevel - 1.0) : 0.5);
    };
    char buf[512];
    std::string svg;
    const double height = kTop + 2 * kPanel + kGap + 50;
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%%\" "
                  "height=\"100%%\" fill=\"#ffffff\"/>\n",
                  kWidth, height);
    svg += buf;
    const char* titles[] = {"win rate on the first try", "3-star rate on the first try"};
    for (int panel = 0; panel < 2; ++panel) {
        const double top = kTop + panel * (kPanel + kGap);
        // SVG's y grows downwards, so the rate is turned over: in the first panel, with its top at
        // 40, a rate of 1 lies at 40, 0.5 at 170 and 0 at 300. The second panel starts at 360.
        auto y = [&](double rate) { return top + kPanel * (1.0 - rate); };
        std::snprintf(buf, sizeof buf, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14\">%s</text>\n",
                      kLeft, top - 12, titles[panel]);
        svg += buf;
        for (int tick = 0; tick <= 4; ++tick) {
            const double r = tick / 4.0;
            std::snprintf(buf, sizeof buf,
                          "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                          "stroke=\"#dddddd\"/>\n<text x=\"%.1f\" y=\"%.1f\" "
                          "text-anchor=\"end\">%d%%</text>\n",
                          kLeft, y(r), kLeft + plotW, y(r), kLeft - 6, y(r) + 4, tick * 25);
            svg += buf;
        }
        if (panel == 0) {
            // Where the campaign must stay: half the seeds or more.
            std::snprintf(buf, sizeof buf,
                          "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                          "stroke=\"#888888\" stroke-dasharray=\"6,4\"/>\n",
                          kLeft, y(0.5), kLeft + plotW, y(0.5));
            svg += buf;
        }
        for (int n = 1; n <= maxLevel; ++n) {
            std::snprintf(buf, sizeof buf,
                          "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n", x(n),
                          top + kPanel + 16, n);
            svg += buf;
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The colours repeat after five lines, so a sixth one looks like the first.
            const char* colour = kColours[i % 5];
            if (panel == 1 && lines[order[i]].front()->Mode == "arena") {
                continue;  // the arena pays no stars
            }
            std::string points;
            for (const LevelSummary* l : lines[order[i]]) {
                const int n = l->Mode == "arena" ? l->Level : l->Level + 1;
                const double rate = panel == 0 ? l->WinRate : l->ThreeStarRate;
                // The points collect for one polyline while the dots are written at once. SVG
                // paints in document order, so the line ends up over its dots. The points run from
                // left to right because the levels are already sorted.
                std::snprintf(buf, sizeof buf, "%.1f,%.1f ", x(n), y(rate));
                points += buf;
                std::snprintf(buf, sizeof buf,
                              "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", x(n),
                              y(rate), l->Passed ? colour : "#000000");
                svg += buf;
            }
            svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + std::string(colour) +
                   "\" points=\"" + points + "\"/>\n";
            // One legend serves both panels, since a line has the same index and colour in each.
            // It stands in the right margin, with 20 units between rows.
            if (panel == 0) {
                std::snprintf(buf, sizeof buf,
                              "<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"4\" "
                              "fill=\"%s\"/>\n<text x=\"%.1f\" y=\"%.1f\">%s</text>\n",
                              kLeft + plotW + 20, top + 20 + 20 * static_cast<double>(i), colour,
                              kLeft + plotW + 40, top + 25 + 20 * static_cast<double>(i),
                              order[i].c_str());
                svg += buf;
            }
        }
    }
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%.0f\" y=\"%.0f\">level (campaign: map index + 1, arena: ladder "
                  "number); black dots: not passed</text>\n</svg>\n",
                  kLeft, height - 12);
    svg += buf;
    return svg;
}
