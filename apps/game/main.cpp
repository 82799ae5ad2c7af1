// The program a player runs. Flags are described by --help.
#include "platform/app/command_line.h"
#include "scenes/game_app.h"

#include <iostream>
#include <string>
#include <vector>

// Turns the arguments after the program name into options and passes them to the game. A failed
// parse exits with 2 and prints its reason and the usage to stderr; help exits 0.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const engine::ParseResult parsed = engine::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "game: " << parsed.error << "\n\n" << engine::UsageText("game");
        return 2;
    }
    if (parsed.options->help) {
        std::cout << engine::UsageText("game");
        return 0;
    }
    return game::RunGame(*parsed.options);
}
