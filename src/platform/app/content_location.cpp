/*
 * Builds a short list of candidate folders and takes the first one that has a catalogue/
 * directory. Each folder looked at is recorded on the way, so a failed search can explain itself:
 * FindContent returns the list with an empty dir, and Error turns that list into text.
 */
#include "platform/app/content_location.h"

#include <system_error>

namespace engine {

std::string ContentLocation::Error() const {
    if (!dir.empty()) {
        return {};
    }
    // Joins the folders as a person would list them. With three tried, the second is preceded by
    // ", " and the last by " or ", giving "A, B or C"; with two it is just "A or B".
    std::string where;
    for (std::size_t i = 0; i < tried.size(); ++i) {
        if (i > 0) {
            where += i + 1 == tried.size() ? " or " : ", ";
        }
        where += tried[i].string();
    }
    return "no game content (a folder with catalogue/) in " + where +
           "; pass --content DIR with the game's content folder";
}

ContentLocation FindContent(const std::filesystem::path& explicitDir,
                            const std::filesystem::path& programDir,
                            const std::filesystem::path& installedRelative,
                            const std::filesystem::path& buildTreeDir) {
    std::vector<std::filesystem::path> candidates;
    if (!explicitDir.empty()) {
        candidates.push_back(explicitDir);
    } else {
        if (!programDir.empty()) {
            // lexically_normal folds ".." in the text alone, without touching the disk, so
            // /opt/game/bin joined with ../share/x becomes /opt/game/share/x, which also reads
            // better in the error.
            candidates.push_back((programDir / installedRelative).lexically_normal());
            candidates.push_back(programDir / "content");
        }
        if (!buildTreeDir.empty()) {
            candidates.push_back(buildTreeDir);
        }
    }
    ContentLocation found;
    for (const std::filesystem::path& candidate : candidates) {
        found.tried.push_back(candidate);
        // With an error code, a missing or unreadable folder counts as "not a directory" instead
        // of throwing, so the search goes on to the next candidate.
        std::error_code ec;
        if (std::filesystem::is_directory(candidate / "catalogue", ec)) {
            // Absolute and without "..": art names are taken relative to
            // this folder, which a path like "../game/content" would break.
            const std::filesystem::path absolute = std::filesystem::absolute(candidate, ec);
            // If the absolute path cannot be worked out, the candidate is still used as given.
            found.dir = ec ? candidate : absolute.lexically_normal();
            return found;
        }
    }
    return found;
}

}  // namespace engine
