// Watches a battle for the run's report and for unattended runs: records
// the result, the stars, both crossing counts and the state's checksum, and
// when asked ends the program two seconds (real time) after the battle is
// decided. The record outlives the scene, so the report can always tell
// the last battle of the run.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <functional>
#include <memory>
#include <string>

struct BattleRecord {
    std::string Result = "none";  // "won", "lost" or "none"
    int Stars = 0;
    int PlayerCrossed = 0;
    int EnemyCrossed = 0;
    std::string Checksum;
    int ItemsPlaced = 0;
    int SpecialAttacksUsed = 0;
    int Speed = 1;  // 1 or 2, as the battle last ran
};

class BattleRunMonitor final : public engine::Component {
public:
    static constexpr float kQuitDelaySeconds = 2.0f;

    std::shared_ptr<BattleRecord> Record;
    // Called once, kQuitDelaySeconds after the battle is decided; empty: stay.
    std::function<void()> QuitAfterBattle;

    void Awake() override;
    void OnDisable() override;

    // Brings the record up to date with the battle as it is now.
    void Snapshot();

private:
    void OnBattleWon(bool won);
    engine::Routine QuitLater();

    std::string _result = "none";
    engine::Subscription _battleWonSubscription;
};
