/*
 * Turns an attempt into a flat JSON object and back, so a worker process can hand its battles to
 * its parent as text. The two functions share their key names: a field renamed in one but not the
 * other comes back as its default, without an error.
 */
#include "attempt.h"

nlohmann::json ToJson(const Attempt& a) {
    nlohmann::json units = nlohmann::json::array();
    for (const UnitLevel& u : a.Units) {
        units.push_back({{"name", u.Name}, {"level", u.Level}});
    }
    return {{"mode", a.Mode},
            {"faction", a.Faction},
            {"level", a.Level},
            {"name", a.Name},
            {"seed", a.Seed},
            {"try", a.Try},
            {"replay", a.Replay},
            {"won", a.Won},
            {"stars", a.Stars},
            {"seconds", a.Seconds},
            {"coinsAfter", a.CoinsAfter},
            {"coinsEarned", a.CoinsEarned},
            {"coinsSpent", a.CoinsSpent},
            {"gaveUp", a.GaveUp},
            {"units", units}};
}

Attempt AttemptFromJson(const nlohmann::json& j) {
    Attempt a;
    a.Mode = j.value("mode", "");
    a.Faction = j.value("faction", 0);
    a.Level = j.value("level", 0);
    a.Name = j.value("name", "");
    a.Seed = j.value("seed", std::uint64_t{0});
    // A missing key gives the fallback, but a present key of the wrong type still throws. This one
    // falls back to 1 because the summary takes 0 to mean no battle.
    a.Try = j.value("try", 1);
    a.Replay = j.value("replay", false);
    a.Won = j.value("won", false);
    a.Stars = j.value("stars", 0);
    a.Seconds = j.value("seconds", 0.0);
    a.CoinsAfter = j.value("coinsAfter", 0);
    a.CoinsEarned = j.value("coinsEarned", 0LL);
    a.CoinsSpent = j.value("coinsSpent", 0LL);
    a.GaveUp = j.value("gaveUp", false);
    if (j.contains("units")) {
        for (const auto& u : j["units"]) {
            a.Units.push_back({u.value("name", ""), u.value("level", 1)});
        }
    }
    return a;
}
