// Decides a battle by border crossings: two trigger borders one world unit
// beyond the left and right screen edges count the enemy units that reach
// the player's side and the player units that reach the enemy's. The first
// side to reach the level's UnitsCrossedToWin decides the battle. On the
// level controller's entity; the borders are scene entities with a box
// trigger and a TriggerOverlapLayer.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

namespace engine {
class BoxCollider2D;
class Entity;
}  // namespace engine

class UnitsCrossedTracker final : public engine::Component {
public:
    // Who scored (true: the player) and that side's new total.
    engine::Event<bool, int> OnUnitCrossedBorder;
    // Raised once, when the first side reaches the target; true when the
    // player did. Raised before the crossing event of the same crossing.
    engine::Event<bool> OnBattleWon;
    // Enemy units that reached the player's border.
    int CurrentEnemyCrossedAmount = 0;

    // Scene wiring: the box of the player's (left) and the enemy's (right) border.
    void SetBorders(engine::BoxCollider2D* playerBorder, engine::BoxCollider2D* enemyBorder);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    int CurrentPlayerCrossedAmount() const { return _currentPlayerCrossedAmount; }
    bool BattleDecided() const { return _battleDecided; }

private:
    void EnemyBorder_OnTriggerEntered(engine::Entity& entity);
    void PlayerBorder_OnTriggerEntered(engine::Entity& entity);
    int UnitsCrossedToWin() const;
    void Scored(bool isPlayer, int total);

    engine::Ref<engine::BoxCollider2D> _playerBorder;
    engine::Ref<engine::BoxCollider2D> _enemyBorder;
    int _currentPlayerCrossedAmount = 0;
    bool _battleDecided = false;
    engine::Subscription _playerBorderSubscription;
    engine::Subscription _enemyBorderSubscription;
};
