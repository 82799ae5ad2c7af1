// content-check [DIR]: loads the catalogue from DIR (default: the shipped
// content/catalogue), prints one line per problem and exits 1 when there is
// any, or a one-line summary and 0 when the content is clean.
#include "core/catalogue_loader.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: content-check [CATALOGUE_DIR]\n"
        "  checks the catalogue in CATALOGUE_DIR (default: the shipped one) and prints\n"
        "  every problem with its file and JSON path; exit 1 when there is any\n";
    std::string folder = std::string(GAME_CONTENT_DIR) + "/catalogue";
    // Tested before the folder argument, since these options start with a dash and would otherwise
    // be refused as unknown.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-') {
        folder = argv[1];
    } else if (argc > 1) {
        // Wrong usage goes to stderr with exit code 2, so a script can tell it from code 1, which
        // means problems in the content.
        std::fputs(kUsage, stderr);
        return 2;
    }
    const CatalogueLoadResult result = CatalogueLoader::Load(folder);
    if (!result.Ok()) {
        // Problems go to stdout, one per line, followed by their count, which reads "1 problem" or
        // "2 problems".
        for (const ContentProblem& problem : result.Problems) {
            std::printf("%s\n", problem.ToString().c_str());
        }
        std::printf("%zu problem%s\n", result.Problems.size(),
                    result.Problems.size() == 1 ? "" : "s");
        return 1;
    }
    // The catalogue is dereferenced only after Ok() has held; the failing branch above has already
    // returned.
    const ContentCatalogue& c = *result.Catalogue;
    std::size_t units = 0;
    std::size_t levels = 0;
    // Units and levels are stored per faction, so their totals are added up here.
    for (const FactionData* faction : c.Factions) {
        units += faction->Units().size();
        levels += faction->Levels().size();
    }
    std::printf(
        "content ok: %zu factions, %zu units, %zu campaign levels, %d arena levels, %zu star "
        "rewards, %zu decorations\n",
        c.Factions.size(), units, levels, c.Arena->MaxLevel(), c.StarRewards.size(),
        c.CreativeLevel->CreativeItemDB().size());
    return 0;
}
