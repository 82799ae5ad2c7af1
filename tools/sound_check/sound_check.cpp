// sound-check [CONTENT_DIR]: renders every sound of the game as it is
// synthesised at load, prints its length, peak, loudness, loudest 50 ms,
// loss on a small speaker and clipped samples, then mixes the busiest
// overlaps of a battle through the game's mix chain. Exits 1 when a limit
// is broken (each listed), 0 when the bank passes.
#include "presentation/sound_check.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* GroupName(SoundGroup group) {
    return group == SoundGroup::Battle ? "battle" : "interface";
}

void PrintSpread(const SoundCheckReport& report, SoundGroup group) {
    float low = 1000.0f;
    float high = -1000.0f;
    for (const ClipFigures& c : report.clips) {
        if (c.group == group) {
            low = std::min(low, c.loudness);
            high = std::max(high, c.loudness);
        }
    }
    std::printf("%s: target %.1f dBFS, loudness %.1f .. %.1f (spread %.1f dB)\n", GroupName(group),
                static_cast<double>(TargetLoudness(group)), static_cast<double>(low),
                static_cast<double>(high), static_cast<double>(high - low));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: sound-check [CONTENT_DIR]\n");
        return 2;
    }
    const SoundCheckReport report = RunSoundCheck(argc == 2 ? argv[1] : GAME_CONTENT_DIR);

    std::printf(
        "Loudness is gated RMS (10 ms blocks within 20 dB of the loudest) in dBFS, at the\n"
        "manifest volume; HP loss is what a 400 Hz high-pass (a phone speaker) takes;\n"
        "bright is the spectral centroid in Hz.\n\n");
    std::printf("%-28s %-9s %7s %7s %7s %7s %7s %7s %7s %7s\n", "sound", "group", "length", "peak",
                "loud", "vs aim", "max50", "HPloss", "bright", "clip");
    for (const ClipFigures& c : report.clips) {
        std::printf("%-28s %-9s %7.3f %7.1f %7.1f %+7.1f %7.1f %7.1f %7.0f %7zu\n", c.label.c_str(),
                    GroupName(c.group), static_cast<double>(c.length), static_cast<double>(c.peak),
                    static_cast<double>(c.loudness),
                    static_cast<double>(c.loudness - TargetLoudness(c.group)),
                    static_cast<double>(c.loudest50ms), static_cast<double>(c.highPassLoss),
                    static_cast<double>(c.centroid), c.clipped);
    }
    std::printf("\n");
    PrintSpread(report, SoundGroup::Battle);
    PrintSpread(report, SoundGroup::Interface);

    std::printf("\n%-36s %9s %9s %9s %9s %9s\n", "mix", "raw peak", "raw clip", "peak", "clip",
                "limiter");
    for (const MixFigures& m : report.mixes) {
        std::printf("%-36s %9.1f %9zu %9.1f %9zu %9.1f\n", m.name.c_str(),
                    static_cast<double>(m.rawPeak), m.rawClipped, static_cast<double>(m.peak),
                    m.clipped, static_cast<double>(m.reduction));
    }

    if (!report.problems.empty()) {
        std::printf("\n%zu problems:\n", report.problems.size());
        for (const std::string& p : report.problems) {
            std::printf("  %s\n", p.c_str());
        }
        return 1;
    }
    std::printf("\nevery sound and every mix passes\n");
    return 0;
}
