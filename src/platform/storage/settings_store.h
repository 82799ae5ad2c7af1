// Small device settings ("SoundEnabled", "TutorialCompleted"): integers by
// key, in memory and in settings.json in the data folder. Every change is
// written through at once, atomically, so a crash loses at most the change in
// flight and never corrupts the file; settings change on a player's tap, so
// one small fsync'd write each time costs nothing that matters (no Save()
// step to forget). Main thread only.
#pragma once

#include "platform/storage/data_folder.h"
#include "platform/storage/io_result.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore final {
public:
    static constexpr std::string_view kFileName = "settings.json";

    // Loads what is saved in `folder`. A corrupt or unreadable file is logged
    // as a warning, kept in quarantine, and the store starts empty with
    // Damaged() set, so a missing key is not taken for "never set"; the next
    // change replaces the file.
    explicit SettingsStore(DataFolder folder);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // The stored settings did not read in this run: what the player chose is
    // unknown, and a choice that must be asked for (consent) is asked again.
    bool Damaged() const { return _damaged; }

    // Each change takes effect in memory at once, then is saved. When saving
    // fails the warning is logged, the new value stays in memory and the
    // file keeps its last saved content; the next change saves everything.
    IoResult SetInt(std::string_view key, int value);
    IoResult DeleteKey(std::string_view key);
    IoResult DeleteAll();

private:
    void Load();
    IoResult Save();

    DataFolder _folder;
    std::map<std::string, int, std::less<>> _values;  // saved in key order
    bool _damaged = false;
};

}  // namespace engine
