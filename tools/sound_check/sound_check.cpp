// sound-check [--wav DIR] [--sheet DIR] [CONTENT_DIR]: renders every sound
// of the game as it is synthesised at load, prints its length, peak,
// loudness, loudest 50 ms, loss on a small speaker, clipped samples and the
// levels at its two ends, then mixes the busiest overlaps of a battle
// through the game's mix chain. Exits 1 when a limit is broken (each listed),
// 0 when the bank passes. --wav writes every clip as a WAV file; --sheet
// writes them and draws a spectrogram of each with sox (one PNG a sound, and
// sheet.png with every sound in a row), to look at what was heard.
#include "presentation/sound_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

// Draws one spectrogram a clip and a sheet of all of them, side by side
// with a quarter second of silence between, with sox; false when sox failed.
bool DrawSheet(const std::filesystem::path& folder, const SoundCheckReport& report) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "sound-check: --sheet needs sox (scripts/setup installs it)\n");
        return false;
    }
    std::string all = "sox";
    for (const ClipFigures& c : report.clips) {
        const std::string wav = (folder / (c.label + ".wav")).string();
        const std::string png = (folder / (c.label + ".png")).string();
        const std::string one = "sox '" + wav + "' -n spectrogram -x 480 -y 257 -z 90 -t '" +
                                c.label + "' -o '" + png + "'";
        if (std::system(one.c_str()) != 0) {
            return false;
        }
        all += " '" + wav + "' '|sox -n -r 44100 -c 1 -p trim 0 0.25'";
    }
    all += " -n spectrogram -x 3200 -y 513 -z 90 -t 'every sound, in bank order' -o '" +
           (folder / "sheet.png").string() + "'";
    return std::system(all.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path wavFolder;
    bool sheet = false;
    std::string content = GAME_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--wav" || arg == "--sheet") && i + 1 < argc) {
            wavFolder = argv[++i];
            sheet = sheet || arg == "--sheet";
        } else if (!arg.empty() && arg[0] != '-') {
            content = arg;
        } else {
            std::fprintf(stderr, "usage: sound-check [--wav DIR] [--sheet DIR] [CONTENT_DIR]\n");
            return 2;
        }
    }
    if (!wavFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(wavFolder, error);
    }
    const SoundCheckReport report = RunSoundCheck(content, wavFolder);

    std::printf(
        "Loudness is gated RMS (10 ms blocks within 20 dB of the loudest) in dBFS, at the\n"
        "manifest volume; HP loss is what a 400 Hz high-pass (a phone speaker) takes;\n"
        "bright is the spectral centroid in Hz; start is the first sample and end the peak\n"
        "of the last 5 ms, in dBFS (a click where either is loud).\n\n");
    std::printf("%-28s %-9s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s\n", "sound", "group", "length",
                "peak", "loud", "vs aim", "max50", "HPloss", "bright", "clip", "start", "end");
    for (const ClipFigures& c : report.clips) {
        std::printf("%-28s %-9s %7.3f %7.1f %7.1f %+7.1f %7.1f %7.1f %7.0f %7zu %7.1f %7.1f\n",
                    c.label.c_str(), GroupName(c.group), static_cast<double>(c.length),
                    static_cast<double>(c.peak), static_cast<double>(c.loudness),
                    static_cast<double>(c.loudness - TargetLoudness(c.group)),
                    static_cast<double>(c.loudest50ms), static_cast<double>(c.highPassLoss),
                    static_cast<double>(c.centroid), c.clipped, static_cast<double>(c.startJump),
                    static_cast<double>(c.endLevel));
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

    if (sheet) {
        if (!DrawSheet(wavFolder, report)) {
            std::fprintf(stderr, "sound-check: the spectrograms could not be drawn\n");
            return 1;
        }
        std::printf("\nspectrograms in %s (sheet.png has every sound)\n", wavFolder.c_str());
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
