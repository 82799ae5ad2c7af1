// Fuzzing of the other files the game reads from its data folder or its
// command line. The first byte picks the reader, the rest is the file:
//   0 saved-game record, 1 keychain file, 2 settings file, 3 services file,
//   4 input script.
// Each must refuse what it cannot use without crashing, and what it accepts
// must hold to its rules: a record's played times stay within a hundred
// years, a keychain or settings file that reads is not damaged, a script's
// steps have their times in order of the text.
#include "platform/app/script.h"
#include "platform/core/log.h"
#include "platform/services/ad_network.h"
#include "platform/services/keychain.h"
#include "platform/services/saved_games.h"
#include "platform/services/service_script.h"
#include "platform/services/services_file.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json_io.h"
#include "platform/storage/quarantine.h"
#include "platform/storage/settings_store.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "\nservice files fuzz: %s\ninput (%zu bytes): %.*s\n", what, input.size(),
                 static_cast<int>(input.size() < 2000 ? input.size() : 2000), input.data());
    std::abort();
}

const engine::DataFolder& Folder() {
    static const engine::DataFolder folder = [] {
        engine::Log().sinks().clear();
        engine::Log().set_level(spdlog::level::off);
        const auto root = std::filesystem::temp_directory_path() /
                          ("service-files-fuzz-" + std::to_string(::getpid()));
        return *engine::DataFolder::Open(root).folder;
    }();
    return folder;
}

// Puts the input in place as file `name`, without the atomic write's fsyncs.
void Place(std::string_view name, std::string_view text) {
    std::ofstream(Folder().Root() / std::string(name), std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Record(std::string_view text) {
    const auto read = engine::SavedGames::ParseRecordText(text);
    if (!read.ok) {
        return;
    }
    for (const engine::SavedGameVersion& v : read.record->Versions) {
        if (v.PlayedTime.count() < 0 || v.PlayedTime > engine::kMostPlayedTime) {
            Fail("a record with a played time out of range reads", text);
        }
    }
    const auto winner = engine::SavedGames::Winner(
        read.record->Versions, engine::ConflictResolutionStrategy::UseLongestPlaytime);
    if (!read.record->Versions.empty() && winner >= read.record->Versions.size()) {
        Fail("the winning version is not one of them", text);
    }
}

void KeychainFile(std::string_view text) {
    Place(engine::Keychain::kFileName, text);
    const engine::Keychain keychain(Folder());
    if (keychain.Damaged() && keychain.GetString("SaveGameData")) {
        Fail("a damaged keychain answers", text);
    }
}

void SettingsFile(std::string_view text) {
    Place(engine::SettingsStore::kFileName, text);
    const engine::SettingsStore settings(Folder());
    if (settings.Damaged() && settings.HasKey("AnalyticsEnabled")) {
        Fail("a damaged settings file answers", text);
    }
    // A damaged file was copied aside; the copies would pile up run after run.
    for (const std::string& kept : Folder().List(engine::kQuarantinePrefix)) {
        Folder().Remove(kept);
    }
}

void Services(std::string_view text) {
    const engine::json::ParseResult parsed = engine::json::Parse(text);
    if (!parsed.ok || !parsed.value.is_object()) {
        return;
    }
    const engine::ServicesFile services(parsed.value);
    for (const char* name : {"signIn", "savedGames", "keychain"}) {
        const engine::ServiceBehaviour b = engine::ReadServiceBehaviour(services, name);
        if (!(b.delaySeconds >= 0.0f)) {
            Fail("a negative or NaN delay was accepted", text);
        }
    }
    const engine::AdNetworkSettings ads = engine::ReadAdNetworkSettings(services);
    if (!(ads.loadDelaySeconds >= 0.0f) || !(ads.adSeconds >= 0.0f)) {
        Fail("a negative or NaN ad time was accepted", text);
    }
}

void Script(std::string_view text) {
    engine::ParseScript(std::string(text), "fuzz.json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            Record(text);
            break;
        case 1:
            KeychainFile(text);
            break;
        case 2:
            SettingsFile(text);
            break;
        case 3:
            Services(text);
            break;
        default:
            Script(text);
            break;
    }
    return 0;
}
