// The modelled player of one seed: from the save it was given, it plays the
// chosen factions' campaigns level after level in unlock order and, once the
// arena opens, the arena ladder after each campaign win with the best deck it
// owns; it retries a lost level, replays an earlier one for coins when stuck,
// and shops between battles by the purchase rule. Driven by the game run as
// its next-battle chooser, so every battle, reward and save is the game's own.
#pragma once

#include "attempt.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

struct BattleRecord;
class FactionData;
class GameManager;
class UnitData;

struct PlayPlan {
    std::vector<int> Factions;  // catalogue indices, in the order played
    bool Arena = true;
    int Tries = 3;       // battles on a level before replays start
    int Replays = 3;     // earlier levels replayed for coins, one before each further try
    int MaxBattles = 0;  // 0: no limit
};

class ModelPlayer final {
public:
    ModelPlayer(PlayPlan plan, std::uint64_t seed);

    // The game's next-battle chooser: records the battle just decided, shops,
    // and loads the next battle; false once there is nothing left to play.
    bool BattleDecided(engine::World& world, const BattleRecord& record);

    const std::vector<Attempt>& Attempts() const { return _attempts; }

private:
    struct Target {
        std::string Mode;  // "campaign" or "arena"; empty: none
        int Faction = -1;
        int Level = 0;
        bool Replay = false;
    };

    void Record(engine::World& world, const BattleRecord& record, GameManager& game);
    void Shop(GameManager& game);
    Target PickNext(GameManager& game);
    // The campaign level to play next, or a target with an empty mode.
    Target NextCampaignLevel(GameManager& game);
    Target NextArenaLevel(GameManager& game) const;
    // After a loss: the same level again, a replay first, or give up.
    Target AfterLoss(GameManager& game, const Target& lost);
    Target ReplayBefore(GameManager& game, const Target& stuck) const;
    void Start(engine::World& world, GameManager& game, const Target& target);
    std::vector<UnitData*> BestDeck(const GameManager& game) const;
    FactionData* ShoppingFaction(GameManager& game) const;
    static std::string Key(const Target& t);

    PlayPlan _plan;
    std::uint64_t _seed;
    Target _playing;
    Target _stuckOn;  // the level a replay is for
    bool _arenaTurn = false;
    bool _arenaGivenUp = false;
    std::vector<int> _factionsGivenUp;
    std::map<std::string, int> _tries;
    std::map<std::string, int> _replaysFor;
    std::map<const UnitData*, int> _timesSent;
    int _battles = 0;
    int _coinsBefore = 0;
    long long _earned = 0;
    long long _spent = 0;
    std::vector<Attempt> _attempts;
};
