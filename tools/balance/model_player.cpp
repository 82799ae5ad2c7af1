/*
 * Plays a campaign and arena run as a chain of callbacks: BattleDecided records the finished
 * battle, shops, chooses a target and has Start load it, and the next call finds that target in
 * _playing. The order matters, because Record must read the coins before Shop spends them and
 * Start must note the balance after. After a loss AfterLoss chooses the target, and after a replay
 * it is _stuckOn; PickNext fills in whenever these leave none. The counts in _tries drive both the
 * retry limit and the random seed of each battle, while _timesSent carries what was fielded into
 * the shopping.
 */
#include "model_player.h"

#include "purchase_rule.h"

#include "battle/battle_autoplay.h"
#include "battle/level_manager.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "core/enums.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "platform/runtime/world.h"
#include "scenes/battle/battle_run_monitor.h"

#include <algorithm>
#include <cstddef>

namespace {

// Slots of an arena deck, as the arena menus build it.
constexpr std::size_t kDeckSize = 5;

// Folds v into h so that the order of the values matters as well as the values. The arithmetic is
// unsigned, so overflow wraps and gives the same result on every platform.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 29);
}

std::uint64_t MixText(std::uint64_t h, const std::string& text) {
    for (const char c : text) {
        // Plain char may be signed; without this cast a byte above 127 would widen to a different
        // 64-bit value on some platforms and change the seeds.
        h = Mix(h, static_cast<unsigned char>(c));
    }
    return h;
}

// Fighting strength per second of a unit at its level, to rank a deck.
float Strength(const UnitData& unit) {
    // Level 1 reads index 0, and a level below 1 is treated as 1. A level past the end of a table
    // counts as 0, which puts the unit last. With health 200, damage 30 and a cooldown of 1.5 the
    // result is 4000; the floor of 0.1 keeps a zero cooldown from dividing by zero.
    const auto at = static_cast<std::size_t>(std::max(unit.Level, 1) - 1);
    const float health = at < unit.HealthDB().size() ? unit.HealthDB()[at] : 0.0f;
    const float damage = at < unit.DamageDB().size() ? unit.DamageDB()[at] : 0.0f;
    return health * damage / std::max(unit.CooldownTime(), 0.1f);
}

// True for a faction without levels too, since all_of holds on an empty range.
bool AllWon(const FactionData& faction) {
    return std::all_of(faction.Levels().begin(), faction.Levels().end(),
                       [](const FactionLevelData* l) { return l->StarsCollected > 0; });
}

}  // namespace

ModelPlayer::ModelPlayer(PlayPlan plan, std::uint64_t seed) : _plan(std::move(plan)), _seed(seed) {}

// Gives for example "campaign:0:3", or "arena:-1:4" in the arena. Replay is not part of the key,
// so Record and Start put "replay:" in front to count replays apart from real tries.
std::string ModelPlayer::Key(const Target& t) {
    return t.Mode + ":" + std::to_string(t.Faction) + ":" + std::to_string(t.Level);
}

bool ModelPlayer::BattleDecided(engine::World& world, const BattleRecord& record) {
    GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return false;
    }
    Target next;
    // On the first call nothing has been started, so _playing has an empty mode and there is no
    // battle to record; the call then just shops and starts one.
    if (record.Result != "none" && !_playing.Mode.empty()) {
        Record(world, record, *game);
        const bool won = _attempts.back().Won;
        if (_playing.Replay) {
            // Won or lost, a replay leads back to the level it was played for.
            next = _stuckOn;
        } else if (!won) {
            next = AfterLoss(*game, _playing);
        } else if (_playing.Mode == "campaign") {
            // One campaign win earns one arena battle; PickNext clears the flag when it uses it.
            _arenaTurn = true;
        }
    }
    Shop(*game);
    if (next.Mode.empty()) {
        next = PickNext(*game);
    }
    // The limit counts battles started, replays and retries included, and is checked after
    // shopping, so the last coins are still spent.
    if (next.Mode.empty() || (_plan.MaxBattles > 0 && _battles >= _plan.MaxBattles)) {
        return false;
    }
    Start(world, *game, next);
    return true;
}

void ModelPlayer::Record(engine::World& world, const BattleRecord& record, GameManager& game) {
    Attempt a;
    a.Mode = _playing.Mode;
    a.Faction = _playing.Faction;
    a.Level = _playing.Level;
    a.Seed = _seed;
    a.Replay = _playing.Replay;
    // Counts this battle before anything reads the number, so the first try is 1 and AfterLoss
    // sees the loss just recorded.
    a.Try = ++_tries[(_playing.Replay ? "replay:" : "") + Key(_playing)];
    a.Won = record.Result == "won";
    a.Stars = a.Won ? record.Stars : 0;
    a.Seconds = world.GetTime().TimeSinceLevelLoad();
    const int coins = game.RegularCurrencyAmount();
    // Start noted _coinsBefore after the shopping, so the difference is what came in since then. A
    // drop in the balance counts as nothing earned.
    _earned += std::max(0, coins - _coinsBefore);
    a.CoinsAfter = coins;
    a.CoinsEarned = _earned;
    a.CoinsSpent = _spent;
    if (LevelManager* level = LevelManager::Instance) {
        if (level->SelectedLevelData != nullptr) {
            a.Name = level->SelectedLevelData->Name();
        }
        // Shop has not run yet, so these are the levels the army had when the battle was decided.
        for (const UnitData* unit : level->PlayerUnits()) {
            if (unit != nullptr && unit->Status == UnitData::UnitStatus::Owned) {
                a.Units.push_back({unit->Name(), unit->Level});
            }
        }
        if (const BattleAutoplay* bot = world.FindFirst<BattleAutoplay>(true)) {
            const std::vector<int>& sent = bot->UnitsSent();
            for (std::size_t i = 0; i < sent.size(); ++i) {
                if (const UnitData* unit = level->GetUnit(static_cast<int>(i))) {
                    // Summed over the whole run, not per battle; Shop passes the total on to rank
                    // upgrades.
                    _timesSent[unit] += sent[i];
                }
            }
        }
    }
    _attempts.push_back(std::move(a));
}

// Walks the plan's order and stops at the first open faction with a level still to win. A locked
// faction ends the walk with the one before it: with factions 0 and 1 planned, 0 fully won and 1
// locked, the result is 0. Null when no open faction was found.
FactionData* ModelPlayer::ShoppingFaction(GameManager& game) const {
    FactionData* last = nullptr;
    for (const int f : _plan.Factions) {
        if (f < 0 || f >= static_cast<int>(game.Factions.size())) {
            continue;
        }
        FactionData* faction = game.Factions[static_cast<std::size_t>(f)];
        if (!faction->Unlocked()) {
            break;
        }
        last = faction;
        if (!AllWon(*faction)) {
            break;
        }
    }
    return last;
}

void ModelPlayer::Shop(GameManager& game) {
    FactionData* faction = ShoppingFaction(game);
    if (faction == nullptr) {
        return;
    }
    // Built in the order of Units(), because the purchases come back as indexes into this list.
    std::vector<ShopUnit> army;
    for (const UnitData* unit : faction->Units()) {
        ShopUnit s;
        s.Name = unit->Name();
        s.Unlocked = unit->Status != UnitData::UnitStatus::Locked;
        s.Owned = unit->Status == UnitData::UnitStatus::Owned;
        s.Level = unit->Level;
        s.MaxLevel = unit->MaxLevel;
        s.PurchasePrice = unit->PurchasePrice();
        s.UpgradePrices = unit->UpgradePriceDB();
        const auto sent = _timesSent.find(unit);
        s.TimesSent = sent != _timesSent.end() ? sent->second : 0;
        army.push_back(std::move(s));
    }
    constexpr auto kCoins = Enums::CurrencyType::Regular;
    for (const Purchase& p : PlanPurchases(army, game.RegularCurrencyAmount())) {
        UnitData* unit = faction->Units()[static_cast<std::size_t>(p.Unit)];
        // The plan was made for the same balance, so this stops the shopping if the game
        // disagrees. Later purchases may build on the refused one, such as an upgrade of a unit
        // not bought, so they are dropped too.
        if (!game.CanAfford(p.Price, kCoins)) {
            break;
        }
        game.Buy(p.Price, kCoins);
        _spent += p.Price;
        if (p.What == Purchase::Kind::Unit) {
            unit->Buy();
        } else {
            unit->Upgrade();
        }
    }
}

ModelPlayer::Target ModelPlayer::PickNext(GameManager& game) {
    if (_arenaTurn) {
        // Cleared even when the arena has nothing to offer, in which case the campaign goes on at
        // once.
        _arenaTurn = false;
        Target arena = NextArenaLevel(game);
        if (!arena.Mode.empty()) {
            return arena;
        }
    }
    // The campaign goes first; once it has no level left, the arena is played without waiting for
    // a win.
    Target campaign = NextCampaignLevel(game);
    if (!campaign.Mode.empty()) {
        return campaign;
    }
    return NextArenaLevel(game);
}

ModelPlayer::Target ModelPlayer::NextCampaignLevel(GameManager& game) {
    for (const int f : _plan.Factions) {
        if (f < 0 || f >= static_cast<int>(game.Factions.size()) ||
            std::find(_factionsGivenUp.begin(), _factionsGivenUp.end(), f) !=
                _factionsGivenUp.end()) {
            continue;
        }
        const FactionData& faction = *game.Factions[static_cast<std::size_t>(f)];
        if (!faction.Unlocked()) {
            // Not enough stars to open it: its first level cannot be reached.
            Attempt a;
            // Try 0 marks an entry without a battle. Listing the faction as given up keeps later
            // calls from adding the same entry again.
            a.Mode = "campaign";
            a.Faction = f;
            a.Name = faction.Levels().empty() ? faction.Name() : faction.Levels()[0]->Name();
            a.Seed = _seed;
            a.Try = 0;
            a.GaveUp = true;
            a.CoinsAfter = game.RegularCurrencyAmount();
            a.CoinsEarned = _earned;
            a.CoinsSpent = _spent;
            _attempts.push_back(std::move(a));
            _factionsGivenUp.push_back(f);
            continue;
        }
        const auto& levels = faction.Levels();
        for (std::size_t l = 0; l < levels.size(); ++l) {
            // No stars means not won yet, so the first open level of this kind is next. A faction
            // with none passes the turn to the next one in the plan.
            if (levels[l]->Unlocked && levels[l]->StarsCollected == 0) {
                return {"campaign", f, static_cast<int>(l), false};
            }
        }
    }
    return {};
}

ModelPlayer::Target ModelPlayer::NextArenaLevel(GameManager& game) const {
    const ArenaData* arena = game.Arena;
    // Start uses the level without checking it for null, so a missing one must be ruled out here.
    if (!_plan.Arena || _arenaGivenUp || arena == nullptr || !arena->Unlocked() ||
        arena->LevelReached > arena->MaxLevel() || arena->LevelAt(arena->LevelReached) == nullptr) {
        return {};
    }
    return {"arena", -1, arena->LevelReached, false};
}

// With Tries 3 and Replays 3, losses 1 and 2 lead straight to another try, while losses 3, 4 and 5
// each put a replay first. Loss 6 gives up, so a level gets at most six tries; with no won level
// to replay it ends after three.
ModelPlayer::Target ModelPlayer::AfterLoss(GameManager& game, const Target& lost) {
    const std::string key = Key(lost);
    if (_tries[key] < _plan.Tries) {
        return lost;
    }
    if (_replaysFor[key] < _plan.Replays) {
        Target replay = ReplayBefore(game, lost);
        if (!replay.Mode.empty()) {
            ++_replaysFor[key];
            _stuckOn = lost;
            return replay;
        }
    }
    // The last attempt is the loss that Record has just added, as nothing is appended in between.
    _attempts.back().GaveUp = true;
    if (lost.Mode == "arena") {
        _arenaGivenUp = true;
    } else {
        _factionsGivenUp.push_back(lost.Faction);
    }
    return {};
}

ModelPlayer::Target ModelPlayer::ReplayBefore(GameManager& game, const Target& stuck) const {
    // The faction of the level, or in the arena the campaign played last.
    int f = stuck.Faction;
    // Searches backwards for the latest campaign win; a campaign level already has its faction and
    // skips the loop.
    for (auto it = _attempts.rbegin(); f < 0 && it != _attempts.rend(); ++it) {
        if (it->Mode == "campaign" && it->Won) {
            f = it->Faction;
        }
    }
    if (f < 0 || f >= static_cast<int>(game.Factions.size())) {
        return {};
    }
    // The won level that pays the most for a replay.
    const auto& levels = game.Factions[static_cast<std::size_t>(f)]->Levels();
    int best = -1;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        // Equal rewards go to the later level: with 50, 80 and 80 the choice is index 2.
        if (levels[l]->StarsCollected > 0 &&
            (best < 0 || levels[l]->RegularCurrencyReward() >=
                             levels[static_cast<std::size_t>(best)]->RegularCurrencyReward())) {
            best = static_cast<int>(l);
        }
    }
    if (best < 0) {
        return {};
    }
    return {"campaign", f, best, true};
}

std::vector<UnitData*> ModelPlayer::BestDeck(const GameManager& game) const {
    std::vector<UnitData*> owned;
    for (const FactionData* faction : game.Factions) {
        for (UnitData* unit : faction->Units()) {
            if (unit->Status == UnitData::UnitStatus::Owned) {
                owned.push_back(unit);
            }
        }
    }
    // A stable sort keeps units of equal strength in catalogue order, so the same army gives the
    // same deck.
    std::stable_sort(owned.begin(), owned.end(), [](const UnitData* a, const UnitData* b) {
        return Strength(*a) > Strength(*b);
    });
    // Cuts a longer list to the five strongest and fills a shorter one with null, so the deck has
    // five entries in either case.
    owned.resize(kDeckSize, nullptr);
    return owned;
}

void ModelPlayer::Start(engine::World& world, GameManager& game, const Target& target) {
    const std::string key = (target.Replay ? "replay:" : "") + Key(target);
    const auto tried = _tries.find(key);
    // The seed comes from the player's seed, the level and the battles already recorded on it. A
    // retry therefore plays out on different random numbers, while a repeated run gets the same
    // ones, whatever was played in between.
    std::uint64_t seed = MixText(Mix(0x5eedULL, _seed), key);
    seed = Mix(seed, static_cast<std::uint64_t>(tried != _tries.end() ? tried->second : 0));
    world.Rand().Seed(seed);
    world.GetTime().SetTimeScale(1.0f);
    if (target.Mode == "campaign") {
        FactionData* faction = game.Factions[static_cast<std::size_t>(target.Faction)];
        game.SelectFaction(faction);
        game.SelectFactionLevel(faction->Levels()[static_cast<std::size_t>(target.Level)]);
    } else {
        ArenaLevelData* level = game.Arena->LevelAt(target.Level);
        level->PlayerUnits = BestDeck(game);
        game.Arena->Deck = level->PlayerUnits;
        game.SelectArenaLevel(level);
    }
    // Taken after Shop, so that spending does not hide part of the next reward.
    _coinsBefore = game.RegularCurrencyAmount();
    _playing = target;
    ++_battles;
    game.LoadScene(GameManager::kBattleScene);
}
