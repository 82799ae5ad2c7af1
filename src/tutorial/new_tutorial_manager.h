// The scripted first battle: shows the explanation panels one after another
// with the game paused, releases the pre-placed units and the barricade
// between them and lets the battle run for fixed times, and ends when a
// player unit walks past the enemy's border: the finished panel fills its
// stars on real time and its button returns to the main menu. On the
// tutorial scene's manager entity; every reference is scene wiring.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

#include <array>
#include <vector>

namespace engine {
class BoxCollider2D;
class Entity;
}  // namespace engine

namespace engine::ui {
class Image;
struct UiSprite;
}  // namespace engine::ui

class NewTutorialManager final : public engine::Component {
public:
    // Scaled seconds the battlefield runs before the first panel.
    static constexpr float kStartDelay = 2.5f;
    // Scaled seconds each released unit walks before the next panel.
    static constexpr float kPeasantRunSeconds = 2.0f;
    static constexpr float kArcherRunSeconds = 5.0f;

    // Scene wiring. The border carries a TriggerOverlapLayer; panel i is
    // step number i + 1.
    engine::Ref<engine::BoxCollider2D> _enemyBorder;
    std::vector<engine::Ref<engine::Entity>> _steps;
    engine::Ref<engine::Entity> _step09PlaceableItemBarricadeSelected;
    engine::Ref<engine::Entity> _buttonSkipTutorial;
    engine::Ref<engine::Entity> _peasantStep04;
    engine::Ref<engine::Entity> _peasantStep06;
    engine::Ref<engine::Entity> _archerStep08;
    engine::Ref<engine::Entity> _barricadePlacableItemStep10;
    engine::Ref<engine::Entity> _tutorialFinished;
    std::array<engine::Ref<engine::ui::Image>, 3> _stars;
    const engine::ui::UiSprite* _starFilled = nullptr;
    // What the player may tap on a panel instead of its next button (the
    // unit button or the lane the panel points at), by panel; empty: none.
    std::vector<engine::Ref<engine::Entity>> _stepTargets;

    // Raised with the new step index each time the player moves on.
    engine::Event<int> OnStepChanged;
    // Raised once, when a player unit has crossed the enemy's border.
    engine::Event<> OnTutorialFinished;

    void Start() override;
    void OnDestroy() override;

    void NextStepClicked();
    // The finished panel's button (false) and the skip button (true).
    void TutorialFinishedClicked(bool skipped);
    // Reports the step left, only while the tutorial was never completed,
    // so a replay from the settings reports nothing.
    void TrackTutorial(int step, bool skipped);
    // Puts the enemy's border one unit beyond the screen's right edge.
    void SetBorders();
    // A tap on target counts as the current panel's next button when the
    // panel is showing and points at it; other taps do nothing.
    void StepTargetTapped(const engine::Entity& target);

    engine::Routine StartTutorial();
    engine::Routine Step04();
    engine::Routine Step06();
    engine::Routine Step08();
    engine::Routine AnimateFactionLevel();

    int CurrentStepIndex() const { return _currentStepIndex; }
    bool Finished() const { return _finished; }
    // Whether the panel of the current step is showing (no timed run is on).
    bool StepPanelShown() const;

private:
    void EnemyBorder_OnTriggerEntered(engine::Entity& entity);
    engine::Routine ReleaseUnit(engine::Ref<engine::Entity> unit, float seconds,
                                bool showBarricadeSelected);
    void PlaceBarricade();
    void ShowStep(int index, bool shown);
    void SetTimeScale(float scale);

    int _currentStepIndex = 0;
    bool _finished = false;
    bool _leaving = false;
    engine::RoutineHandle _stepRoutine;
    engine::Subscription _enemyBorderSubscription;
};
