/*
 * Drives the tutorial from _currentStepIndex: an open panel waits with the time scale at 0, and a
 * tap hides it, raises the index and lets the new index choose between opening the next panel,
 * releasing a unit for a timed run, or placing the barricade. A timed run sets the scale to 1,
 * waits, then opens the panel of the current index and pauses again. A unit crossing the border
 * ends the steps from any of these states, and TutorialFinishedClicked leaves for the main menu.
 * _finished and _leaving are never cleared, so each ending happens once.
 */
#include "tutorial/new_tutorial_manager.h"

#include "analytics/analytics_manager.h"
#include "battle/trigger_overlap_layer.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_effects.h"

namespace {

using Sound = AudioManager::SoundUI::Sound;

constexpr const char* kUnitTag = "Unit";
// The new step index that each timed run or the barricade starts at.
constexpr int kPeasantStep04 = 3;
constexpr int kPeasantStep06 = 5;
constexpr int kArcherStep08 = 7;
constexpr int kBarricadeStep10 = 9;
// The chimes of the three stars rise.
constexpr std::array<float, 3> kStarPitch = {1.0f, 1.25f, 1.5f};

void PlaySound(Sound sound, float pitch = 1.0f) {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->PlaySound(sound, pitch);
    }
}

// A reference that resolves to nothing is skipped, so the rest of the step still runs.
void SetActive(const engine::Ref<engine::Entity>& entity, bool active) {
    if (engine::Entity* e = entity.Get()) {
        e->SetActive(active);
    }
}

}  // namespace

void NewTutorialManager::Start() {
    SetBorders();
    if (engine::BoxCollider2D* border = _enemyBorder.Get()) {
        if (auto* overlap = border->GetComponent<TriggerOverlapLayer>()) {
            _enemyBorderSubscription = overlap->OnTriggerEntered.Subscribe(
                [this](engine::Entity& e) { EnemyBorder_OnTriggerEntered(e); });
        }
    }
    // Whatever screen came before, the battlefield runs before the first panel.
    SetTimeScale(1.0f);
    // The handle is kept so that a border crossing can stop whichever step routine was started
    // last, this first wait included.
    _stepRoutine = StartRoutine(StartTutorial());
}

// The subscribed handler captures this, so it must not outlive the component.
void NewTutorialManager::OnDestroy() {
    _enemyBorderSubscription.Reset();
}

void NewTutorialManager::NextStepClicked() {
    // A second tap in the same frame, or one during a timed run, moves nothing.
    if (_finished || _leaving || !StepPanelShown()) {
        return;
    }
    // Reports the step being left, counted from one, so it comes before the increment: leaving
    // index 0 reports step 1.
    TrackTutorial(_currentStepIndex + 1, false);
    ShowStep(_currentStepIndex, false);
    ++_currentStepIndex;
    // Listeners get the new index before the switch below acts on it. A tap on panel 2, for
    // example, announces 3 and then starts Step04, which opens panel 3 after two scaled seconds.
    OnStepChanged.Raise(_currentStepIndex);
    switch (_currentStepIndex) {
        case kPeasantStep04:
            _stepRoutine = StartRoutine(Step04());
            break;
        case kPeasantStep06:
            _stepRoutine = StartRoutine(Step06());
            break;
        case kArcherStep08:
            _stepRoutine = StartRoutine(Step08());
            break;
        case kBarricadeStep10:
            PlaceBarricade();
            break;
        // Between two plain panels the time scale is not touched, so the game stays paused.
        default:
            ShowStep(_currentStepIndex, true);
            break;
    }
}

void NewTutorialManager::TutorialFinishedClicked(bool skipped) {
    if (_leaving) {
        return;
    }
    _leaving = true;
    // Must come before the completed flag is stored below, because TrackTutorial reports nothing
    // once that flag is set.
    TrackTutorial(_currentStepIndex + 1, skipped);
    SetTimeScale(1.0f);
    if (auto* settings = GetWorld().GetService<engine::SettingsStore>()) {
        settings->SetInt(Constants::TutorialCompleted, 1);
    }
    if (GameManager* game = GameManager::Instance) {
        game->LoadScene(GameManager::kMainMenuScene);
    } else {
        engine::Log().error("Tutorial: no game manager; entering the main menu directly");
        GetWorld().Scenes().LoadScene(GameManager::kMainMenuScene);
    }
}

// Without a settings service the tutorial counts as not completed, and the step is still reported.
void NewTutorialManager::TrackTutorial(int step, bool skipped) {
    const auto* settings = GetWorld().GetService<engine::SettingsStore>();
    if (settings != nullptr && settings->GetInt(Constants::TutorialCompleted, 0) != 0) {
        return;
    }
    if (AnalyticsManager::Instance != nullptr) {
        AnalyticsManager::Instance->TutorialStepCompletedEvent(step, skipped);
    }
}

// The right edge in world units depends on the screen's shape, so it is asked of the camera: an
// edge at x = 9 puts the border at x = 10. Without a border or a main camera nothing moves.
void NewTutorialManager::SetBorders() {
    engine::BoxCollider2D* border = _enemyBorder.Get();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (border == nullptr || camera == nullptr) {
        return;
    }
    const engine::PixelSize size = camera->ScreenSize();
    const float right = camera
                            ->ScreenToWorldPoint({static_cast<float>(size.width),
                                                  static_cast<float>(size.height), 0.0f})
                            .x;
    border->GetEntity().GetTransform().SetPosition({right + 1.0f, 0.0f, 0.0f});
}

// Targets are matched by identity, so an entry that resolves to nothing matches no tap.
// NextStepClicked then checks that the panel is really open.
void NewTutorialManager::StepTargetTapped(const engine::Entity& target) {
    const auto index = static_cast<std::size_t>(_currentStepIndex);
    if (index >= _stepTargets.size() || _stepTargets[index].Get() != &target) {
        return;
    }
    NextStepClicked();
}

engine::Routine NewTutorialManager::StartTutorial() {
    // This wait runs on scaled time, so the pause has to follow it; at scale 0 it would not end.
    co_await engine::WaitSeconds{kStartDelay};
    SetTimeScale(0.0f);
    ShowStep(_currentStepIndex, true);
    SetActive(_buttonSkipTutorial, true);
}

// Not a coroutine itself: it hands back the routine made by ReleaseUnit, and that is what
// StartRoutine runs.
engine::Routine NewTutorialManager::Step04() {
    return ReleaseUnit(_peasantStep04, kPeasantRunSeconds, false);
}

engine::Routine NewTutorialManager::Step06() {
    return ReleaseUnit(_peasantStep06, kPeasantRunSeconds, false);
}

engine::Routine NewTutorialManager::Step08() {
    // The true also shows the selected barricade item along with panel 7; it stays on until
    // PlaceBarricade hides it two taps later.
    return ReleaseUnit(_archerStep08, kArcherRunSeconds, true);
}

// Runs while the world is paused, hence the real-time waits. The stars fill at about 0.5, 0.9 and
// 1.3 seconds and the closing sound follows at 1.7. A missing star still gets its chime and its
// wait, so the rhythm holds.
engine::Routine NewTutorialManager::AnimateFactionLevel() {
    co_await engine::WaitRealSeconds{0.5f};
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        engine::ui::Image* star = _stars[i].Get();
        if (star != nullptr) {
            star->SetSprite(_starFilled);
        }
        PlaySound(Sound::Star, kStarPitch[i]);
        if (star != nullptr) {
            if (auto* pulse = star->GetComponent<PulseEffectUI>()) {
                pulse->PulseOnce();
            }
        }
        co_await engine::WaitRealSeconds{0.4f};
    }
    PlaySound(Sound::LevelWon);
    if (GameManager* game = GameManager::Instance) {
        game->Vibrate();
    }
}

bool NewTutorialManager::StepPanelShown() const {
    // A negative index would turn into a huge unsigned one and fail the range check too.
    const auto index = static_cast<std::size_t>(_currentStepIndex);
    const engine::Entity* panel = index < _steps.size() ? _steps[index].Get() : nullptr;
    return panel != nullptr && panel->ActiveSelf();
}

void NewTutorialManager::EnemyBorder_OnTriggerEntered(engine::Entity& entity) {
    // Enemies, projectiles and items on the watched layers do not count, and
    // two units crossing together finish it once.
    if (!entity.CompareTag(kUnitTag) || _finished) {
        return;
    }
    // Set first, so from here on NextStepClicked and any further crossing return early.
    _finished = true;
    // A unit may get across during a timed run: its panel never comes, and
    // the paused world must not be started again by it.
    StopRoutine(_stepRoutine);
    ShowStep(_currentStepIndex, false);
    SetTimeScale(0.0f);
    SetActive(_buttonSkipTutorial, false);
    SetActive(_tutorialFinished, true);
    OnTutorialFinished.Raise();
    StartRoutine(AnimateFactionLevel());
}

// The unit reference is taken by value because the coroutine still needs its parameters after the
// caller has returned.
engine::Routine NewTutorialManager::ReleaseUnit(engine::Ref<engine::Entity> unit, float seconds,
                                                bool showBarricadeSelected) {
    SetTimeScale(1.0f);
    PlaySound(Sound::UnitLaneClick);
    SetActive(unit, true);
    co_await engine::WaitSeconds{seconds};
    // The index is still the one this run began with: no panel is open during the wait, so taps
    // cannot advance it.
    ShowStep(_currentStepIndex, true);
    if (showBarricadeSelected) {
        SetActive(_step09PlaceableItemBarricadeSelected, true);
    }
    SetTimeScale(0.0f);
}

// No wait and no panel follow: the battle runs on at normal speed until a unit crosses the border
// or the player skips.
void NewTutorialManager::PlaceBarricade() {
    SetTimeScale(1.0f);
    PlaySound(Sound::PlaceableItemLaneClick);
    SetActive(_step09PlaceableItemBarricadeSelected, false);
    if (engine::Entity* barricade = _barricadePlacableItemStep10.Get()) {
        barricade->SetActive(true);
        barricade->SetParent(nullptr, true);
    }
}

// An index outside the list is ignored, so there need not be a panel for every step.
void NewTutorialManager::ShowStep(int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(_steps.size())) {
        SetActive(_steps[static_cast<std::size_t>(index)], shown);
    }
}

void NewTutorialManager::SetTimeScale(float scale) {
    GetWorld().GetTime().SetTimeScale(scale);
}
