// The tutorial scene (build index 3): the human battlefield with three lanes,
// the pre-placed swordsmen, archer and barricade, a gentle enemy script, the
// enemy's border, a battle HUD with the buttons the steps point at, and the
// explanation panels with their pointing hands, the skip button and the
// finished panel, all wired into the NewTutorialManager. Element names form
// the paths scripts tap ("Tutorial/Next", "Tutorial/Skip",
// "Tutorial/Finished/Continue", "HUD/UnitButton/0", "Lanes/Lane/1");
// tests/e2e/README.md lists them.
#pragma once

namespace engine {
class RunReport;
class World;
}  // namespace engine

void BuildTutorialScene(engine::World& world);

// Adds "tutorialStep" (the current step index, null outside the tutorial).
void RegisterTutorialReport(engine::World& world, engine::RunReport& report);
