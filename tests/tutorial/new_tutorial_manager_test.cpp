// NewTutorialManager over a real battle world: the steps come in order with
// their timed runs, skip ends it from any step, the finish fires once and
// only for units, the stars fill one by one on real time, and what is
// reported and stored depends on whether the tutorial was ever completed.
#include "tutorial/new_tutorial_manager.h"

#include "analytics/analytics_manager.h"
#include "battle/battle_fixture.h"
#include "battle/trigger_overlap_layer.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/json_io.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Panels run from 0 to 8; step index 9 is the open battle after the last press and has no panel.
constexpr int kPanels = 9;

// Sets up settings, analytics, input, interface and managers once, then builds the tutorial on
// top. Build can be called again in the same world, which is how one test goes through several
// tutorials.
class TutorialTest : public ::testing::Test, public battle_test::BattleWorld {
protected:
    explicit TutorialTest(bool completedBefore = false) {
        engine::World& w = World();
        engine::DataFolder folder = *engine::DataFolder::Open(DataDir()).folder;
        w.AddService(std::make_unique<engine::DataFolder>(folder));
        settings = w.AddService(std::make_unique<engine::SettingsStore>(folder));
        // Set before the managers start, because the tests read the events back from the analytics
        // file.
        settings->SetInt(Constants::AnalyticsEnabled, 1);
        // Stored before Build, so the tutorial finds the mark already there when it starts.
        if (completedBefore) {
            settings->SetInt(Constants::TutorialCompleted, 1);
        }
        engine::Input::Install(w);
        auto& ui = engine::ui::UiSystem::Install(w);
        starFilled = ui.Sprites().Add(engine::ui::UiSprite{.name = "starFilled"});
        // An empty scene is enough: the tests only ask which scene is active.
        w.Scenes().Register(GameManager::kMainMenuScene, "MainMenu", [](engine::World&) {});
        engine::Entity* managers = w.CreateEntity("Managers");
        managers->AddComponent<GameManager>()->WireContent(*catalogue);
        managers->AddComponent<AnalyticsManager>();
        Step(2);  // the managers start and analytics comes up
        Build();
        Step();
    }

    // The tutorial's entities, wired as the tutorial scene wires them.
    void Build() {
        engine::World& w = World();
        // Lives until Build returns, so it spans both the creation and the wiring of all the
        // entities below.
        engine::World::ConstructionScope scope(w);
        engine::Entity* border = w.CreateEntity("EnemyBorder");
        border->SetLayer(w.NameToLayer("Border"));
        auto* box = border->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1.0f, 15.0f});
        box->SetIsTrigger(true);
        // The border looks for the Player layer, the one Across uses unless told otherwise.
        border->AddComponent<TriggerOverlapLayer>()->SetTargetLayerMask(w.GetMask({"Player"}));

        tutorial = w.CreateEntity("TutorialManager")->AddComponent<NewTutorialManager>();
        tutorial->_enemyBorder = box;
        for (int i = 0; i < kPanels; ++i) {
            tutorial->_steps.emplace_back(Hidden("Step" + std::to_string(i)));
        }
        tutorial->_step09PlaceableItemBarricadeSelected = Hidden("BarricadeSelected");
        tutorial->_buttonSkipTutorial = Hidden("Skip");
        tutorial->_tutorialFinished = Hidden("Finished");
        tutorial->_peasantStep04 = Hidden("PeasantStep04");
        tutorial->_peasantStep06 = Hidden("PeasantStep06");
        tutorial->_archerStep08 = Hidden("ArcherStep08");
        engine::Entity* props = w.CreateEntity("Props");
        engine::Entity* barricade = Hidden("Barricade");
        // The barricade starts as a child, so that a test can see it taken out of its parent when
        // it is placed.
        barricade->SetParent(props);
        tutorial->_barricadePlacableItemStep10 = barricade;
        for (std::size_t i = 0; i < tutorial->_stars.size(); ++i) {
            tutorial->_stars[i] =
                w.CreateEntity("Star" + std::to_string(i))->AddComponent<engine::ui::Image>();
        }
        tutorial->_starFilled = starFilled;
        // A second Build replaces the subscription, but the count of finishes is not set back.
        finishes = tutorial->OnTutorialFinished.Subscribe([this] { ++finished; });
    }

    // Starting inactive means that an entity found showing later was switched on by the tutorial.
    engine::Entity* Hidden(const std::string& name) {
        engine::Entity* e = World().CreateEntity(name);
        e->SetActive(false);
        return e;
    }

    engine::Entity* Panel(int i) { return tutorial->_steps[static_cast<std::size_t>(i)].Get(); }
    bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get()->ActiveSelf(); }
    float TimeScale() { return World().GetTime().TimeScale(); }
    // The index of the one panel showing, -1 for none.
    int ShownPanel() {
        // The search goes on past the first hit, so two panels showing together are reported
        // instead of hidden by an early return.
        int shown = -1;
        for (int i = 0; i < kPanels; ++i) {
            if (Panel(i)->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two panels at once";
                shown = i;
            }
        }
        return shown;
    }

    // Runs past the opening run to the first panel.
    void ToFirstPanel() {
        // A failed ASSERT returns from this helper only; the test that called it carries on,
        // marked as failed.
        ASSERT_TRUE(RunUntil([this] { return tutorial->StepPanelShown(); }, 10.0));
    }
    // Presses next and waits out a timed run, if the step starts one.
    void Next() {
        // If the panel is up at once, no frame is run. After the ninth press no panel comes, so
        // the wait uses up its 10 seconds and its result is ignored.
        tutorial->NextStepClicked();
        RunUntil([this] { return tutorial->StepPanelShown(); }, 10.0);
    }

    // A body tagged as a unit (or not), dropped on the enemy's border.
    void Across(const char* tag = "Unit", const char* layer = "Player") {
        // The body is half a unit wide and starts at the border's own position, so it overlaps
        // without having to move. The caller still has to run frames before the overlap is
        // noticed.
        engine::Entity* e = World().CreateEntity("Runner");
        e->SetTag(tag);
        e->SetLayer(World().NameToLayer(layer));
        e->GetTransform().SetPosition(tutorial->_enemyBorder.Get()->GetTransform().Position());
        e->AddComponent<engine::Rigidbody2D>();
        e->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    }

    // The analytics events sent, as "index skipped".
    std::vector<std::string> Sent() const {
        // Reads one JSON object per line and keeps the completed steps in file order. A file that
        // does not exist gives an empty list.
        std::vector<std::string> out;
        std::ifstream in(DataDir() / std::string(engine::LocalAnalyticsService::kFileName));
        for (std::string line; std::getline(in, line);) {
            const auto parsed = engine::json::Parse(line);
            if (parsed.value["name"] != "tutorialStepCompleted") {
                continue;
            }
            const auto& p = parsed.value["parameters"];
            out.push_back(std::to_string(p["index"].get<int>()) +
                          (p["skipped"].get<bool>() ? " skipped" : ""));
        }
        return out;
    }

    // The default of -1 tells a value never stored from a stored 0.
    int Completed() const { return settings->GetInt(Constants::TutorialCompleted, -1); }

    engine::SettingsStore* settings = nullptr;
    const engine::ui::UiSprite* starFilled = nullptr;
    NewTutorialManager* tutorial = nullptr;
    int finished = 0;
    // Being the last member it is destroyed first, while the counter its callback raises still
    // exists.
    engine::Subscription finishes;
};

TEST_F(TutorialTest, TheBattlefieldRunsBrieflyBeforeTheFirstPanelAndItsSkipButton) {
    // The panel is looked for 0.1 s before the delay ends and again 0.1 s after, which pins the
    // delay without depending on the exact frame.
    RunSeconds(NewTutorialManager::kStartDelay - 0.1);
    EXPECT_EQ(ShownPanel(), -1);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(tutorial->_buttonSkipTutorial));
    RunSeconds(0.2);
    EXPECT_EQ(ShownPanel(), 0);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(tutorial->_buttonSkipTutorial));
}

TEST_F(TutorialTest, StepsRunInOrderReleasingEachUnitForItsTimedRun) {
    ToFirstPanel();
    struct Press {
        int panelAfter;
        double runSeconds;  // 0: the next panel comes at once
        engine::Ref<engine::Entity> released;
    };
    // The third, fifth and seventh presses release a unit and start a timed run; after the others
    // the next panel is there with no frame in between.
    const std::vector<Press> presses = {
        {1, 0.0, nullptr},
        {2, 0.0, nullptr},
        {3, NewTutorialManager::kPeasantRunSeconds, tutorial->_peasantStep04},
        {4, 0.0, nullptr},
        {5, NewTutorialManager::kPeasantRunSeconds, tutorial->_peasantStep06},
        {6, 0.0, nullptr},
        {7, NewTutorialManager::kArcherRunSeconds, tutorial->_archerStep08},
        {8, 0.0, nullptr},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE("to panel " + std::to_string(press.panelAfter));
        tutorial->NextStepClicked();
        // The index moves on with the press itself, even when the panel for it comes only after
        // the run.
        EXPECT_EQ(tutorial->CurrentStepIndex(), press.panelAfter);
        if (press.runSeconds == 0.0) {
            EXPECT_EQ(ShownPanel(), press.panelAfter);
            EXPECT_EQ(TimeScale(), 0.0f);
            continue;
        }
        EXPECT_TRUE(Shown(press.released));
        EXPECT_EQ(TimeScale(), 1.0f);
        // As with the opening delay, the check falls 0.1 s before and 0.1 s after the end of the
        // run.
        RunSeconds(press.runSeconds - 0.1);
        EXPECT_EQ(ShownPanel(), -1);
        RunSeconds(0.2);
        EXPECT_EQ(ShownPanel(), press.panelAfter);
        EXPECT_EQ(TimeScale(), 0.0f);
    }
    // On the last panel only the selected item is shown; the barricade itself waits for the next
    // press.
    EXPECT_TRUE(Shown(tutorial->_step09PlaceableItemBarricadeSelected));
    EXPECT_FALSE(Shown(tutorial->_barricadePlacableItemStep10));

    // The last next places the barricade and lets the battle run to the end.
    tutorial->NextStepClicked();
    EXPECT_EQ(tutorial->CurrentStepIndex(), 9);
    EXPECT_EQ(ShownPanel(), -1);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(tutorial->_step09PlaceableItemBarricadeSelected));
    engine::Entity* barricade = tutorial->_barricadePlacableItemStep10.Get();
    EXPECT_TRUE(barricade->ActiveSelf());
    // Build put it under Props, so a null parent shows that placing it took it out.
    EXPECT_EQ(barricade->Parent(), nullptr);
    EXPECT_TRUE(Shown(tutorial->_buttonSkipTutorial));
    // A wait longer than the checks above need, to see that no further panel comes and time is not
    // stopped again.
    RunSeconds(5.0);
    EXPECT_EQ(ShownPanel(), -1);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(TutorialTest, NextDoesNothingWhileNoPanelShows) {
    // The opening run is still on, so this press must not count towards the steps.
    tutorial->NextStepClicked();
    EXPECT_EQ(tutorial->CurrentStepIndex(), 0);
    ToFirstPanel();
    Next();
    Next();
    tutorial->NextStepClicked();  // releases the first unit
    tutorial->NextStepClicked();  // during its run
    EXPECT_EQ(tutorial->CurrentStepIndex(), 3);
    // Five of the presses fell to the manager besides this list's three: the one in the opening
    // run and the one during the unit's run left no event.
    EXPECT_EQ((Sent()), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TutorialTest, ATapOnThePanelsTargetCountsAsNextAndOtherTapsDoNothing) {
    engine::Entity* unitButton = World().CreateEntity("UnitButton");
    engine::Entity* lane = World().CreateEntity("Lane");
    // Targets are matched to panels by position: none for panel 0, the button for panel 1, the
    // lane for panel 2. The list may be shorter than the panels.
    tutorial->_stepTargets = {nullptr, unitButton, lane};
    ToFirstPanel();
    tutorial->StepTargetTapped(*unitButton);  // panel 0 points at nothing
    EXPECT_EQ(tutorial->CurrentStepIndex(), 0);
    Next();
    // The lane belongs to panel 2, so tapping it while panel 1 shows changes nothing.
    tutorial->StepTargetTapped(*lane);
    EXPECT_EQ(tutorial->CurrentStepIndex(), 1);
    tutorial->StepTargetTapped(*unitButton);
    EXPECT_EQ(tutorial->CurrentStepIndex(), 2);
    tutorial->StepTargetTapped(*lane);
    EXPECT_EQ(tutorial->CurrentStepIndex(), 3);
    EXPECT_TRUE(Shown(tutorial->_peasantStep04));
}

TEST_F(TutorialTest, SkipFromAnyStepEndsItMarksItCompletedAndOpensTheMainMenu) {
    struct Case {
        const char* name;
        int nextPresses;   // before skipping
        bool duringARun;   // skip while a timed run is on
        const char* sent;  // the last event
    };
    // The event number is one more than the presses made: no press gives "1 skipped", three give
    // "4 skipped" and nine give "10 skipped".
    for (const Case c :
         {Case{"first panel", 0, false, "1 skipped"}, Case{"second panel", 1, false, "2 skipped"},
          Case{"the first unit's run", 3, true, "4 skipped"},
          Case{"the open battle", 9, true, "10 skipped"}}) {
        SCOPED_TRACE(c.name);
        ToFirstPanel();
        for (int i = 0; i < c.nextPresses; ++i) {
            // The last press goes straight to the manager, because Next would wait until the run
            // was over and there would be nothing left to interrupt.
            if (i + 1 == c.nextPresses && c.duringARun) {
                tutorial->NextStepClicked();
                RunSeconds(0.5);
            } else {
                Next();
            }
        }
        tutorial->TutorialFinishedClicked(true);
        // Nothing here clears the file between rounds, so only its last event is compared.
        EXPECT_EQ(Sent().back(), c.sent);
        EXPECT_EQ(Completed(), 1);
        // Skipping from a panel happens while time is stopped, and the menu must not inherit that.
        EXPECT_EQ(TimeScale(), 1.0f);
        Step();
        EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
        // Once completed, the next run of the table reports nothing: start over.
        settings->SetInt(Constants::TutorialCompleted, 0);
        Build();
        Step();
    }
}

TEST_F(TutorialTest, AUnitAcrossFinishesOnceAndOtherBodiesDoNot) {
    ToFirstPanel();
    // Nine presses pass all the panels and reach the open battle.
    for (int i = 0; i < 9; ++i) {
        Next();
    }
    // This body is on the Player layer like a unit, so the tag alone must keep it from finishing
    // the tutorial.
    Across("Untagged");
    RunSeconds(0.1);
    EXPECT_EQ(finished, 0);
    // Two units on the border at the same time must still give a single finish.
    Across();
    Across();
    RunSeconds(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(tutorial->Finished());
    EXPECT_TRUE(Shown(tutorial->_tutorialFinished));
    EXPECT_FALSE(Shown(tutorial->_buttonSkipTutorial));
    EXPECT_EQ(TimeScale(), 0.0f);
    // Nothing crosses a paused world; time is started again to be sure.
    World().GetTime().SetTimeScale(1.0f);
    Across();
    RunSeconds(0.1);
    EXPECT_EQ(finished, 1);

    tutorial->TutorialFinishedClicked(false);
    // The second click must not report again: the list below ends with one "10", without the
    // skipped mark.
    tutorial->TutorialFinishedClicked(false);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(Completed(), 1);
}

TEST_F(TutorialTest, AUnitAcrossDuringATimedRunEndsItThereWithoutItsPanel) {
    ToFirstPanel();
    Next();
    Next();
    tutorial->NextStepClicked();  // the first unit walks
    Across();
    RunSeconds(0.1);
    EXPECT_EQ(finished, 1);
    // Waits past the moment the run would have ended, when its panel would have come up over the
    // finish screen.
    RunSeconds(NewTutorialManager::kPeasantRunSeconds + 1.0);
    EXPECT_EQ(ShownPanel(), -1);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(tutorial->_tutorialFinished));
    // The main menu it opens runs at full speed.
    tutorial->TutorialFinishedClicked(false);
    // Waits out the length of the run once more, so that a leftover of it that stopped time in the
    // menu would show.
    RunSeconds(NewTutorialManager::kPeasantRunSeconds + 0.5);
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(TutorialTest, TheStarsFillInOrderOnRealTimeWhileTheGameIsPaused) {
    ToFirstPanel();
    for (int i = 0; i < 9; ++i) {
        Next();
    }
    Across();
    // Stops on the frame of the finish, so the star times below are measured from there to within
    // a frame.
    ASSERT_TRUE(RunUntil([this] { return finished > 0; }, 1.0));
    ASSERT_EQ(TimeScale(), 0.0f);
    auto filled = [this] {
        std::string marks;
        for (const auto& star : tutorial->_stars) {
            marks += star.Get()->Sprite() == starFilled ? '*' : '.';
        }
        return marks;
    };
    EXPECT_EQ(filled(), "...");
    // The checks fall at about 0.45, 0.55, 0.95 and 1.35 s after the finish and expect none, one,
    // two and three stars. Time is stopped meanwhile, so only a count of real time can fill them.
    RunSeconds(0.45);
    EXPECT_EQ(filled(), "...");
    RunSeconds(0.1);
    EXPECT_EQ(filled(), "*..");
    RunSeconds(0.4);
    EXPECT_EQ(filled(), "**.");
    RunSeconds(0.4);
    EXPECT_EQ(filled(), "***");
}

TEST_F(TutorialTest, NothingIsStoredBeforeTheEndSoAnInterruptedTutorialComesBack) {
    ToFirstPanel();
    for (int i = 0; i < 5; ++i) {
        Next();
    }
    // Five steps in, the mark is not even stored as 0.
    EXPECT_EQ(Completed(), -1);
}

class TutorialReplayTest : public TutorialTest {
protected:
    // Passing true stores the completed mark before the tutorial is built.
    TutorialReplayTest() : TutorialTest(true) {}
};

TEST_F(TutorialReplayTest, AReplayStartsAtTheFirstStepReportsNothingAndStaysCompleted) {
    ToFirstPanel();
    EXPECT_EQ(tutorial->CurrentStepIndex(), 0);
    Next();
    Next();
    tutorial->TutorialFinishedClicked(true);
    // Neither the two presses nor the skip leaves an event, unlike in a first run.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Completed(), 1);
    Step();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
}

}  // namespace
