// Builds scene 4, the creative editor: the battlefield backgrounds, the
// decorations' parent, the editor screen (map choice, both teams' slots,
// the decoration catalogue, accept and delete, rules, share, import, play,
// back) and its popups, wired to CreativeManagerUI and DragManager.
#pragma once

#include <functional>
#include <string>

class GameManager;

namespace engine {
class RunReport;
class World;
}  // namespace engine

namespace game {

void BuildCreativeScene(engine::World& world);
// "creativeDecorations": the decorations on the field while scene 4 is active.
void RegisterCreativeReport(engine::World& world, engine::RunReport& report);
// What start-up does instead of opening the main menu when the program is
// given a share code: the editor on that code's level. Empty, with the
// reason in error, when the code does not read.
std::function<void()> CreativeCodeEntry(const GameManager& game, const std::string& code,
                                        std::string& error);

}  // namespace game
