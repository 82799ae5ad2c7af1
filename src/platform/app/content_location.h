// Where the game's designer content is: the folder given with --content,
// else the one installed beside the program (../share/lane-battle from its
// bin/ folder, or content/ right next to it), else the source tree's content/
// the build was made from. One filesystem look per candidate, at start-up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ContentLocation {
    std::filesystem::path dir;                 // empty when no candidate holds content
    std::vector<std::filesystem::path> tried;  // every folder looked at, in order
    // "no game content in A, B or C" with a hint, for the player; empty when found.
    std::string Error() const;
};

// A folder holds content when it has a catalogue/ folder. An explicit
// folder is the only candidate: a wrong --content is an error, not a reason
// to play other content. programDir may be empty when it is unknown.
ContentLocation FindContent(const std::filesystem::path& explicitDir,
                            const std::filesystem::path& programDir,
                            const std::filesystem::path& installedRelative,
                            const std::filesystem::path& buildTreeDir);

}  // namespace engine
