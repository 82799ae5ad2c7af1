/*
 * Reads and replaces the stored save document without a running game. ReadSaveBackendChoice turns
 * the deployment value into a kind, and the caller passes that kind to GetStoredDocument and
 * PutStoredDocument; both need the same one, or the read looks elsewhere than the write went. The
 * saved-games path keeps versions inside one record, while the keychain path keeps two copies of
 * the text and compares them on reading.
 */
#include "persistence/stored_document.h"

#include "persistence/icloud_manager.h"
#include "persistence/save_manager.h"
#include "persistence/saved_game_text.h"
#include "platform/services/keychain.h"
#include "platform/services/saved_games.h"
#include "platform/storage/json_io.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace {
constexpr std::string_view kMember = "saveBackend";
}  // namespace

std::string_view SaveBackendName(SaveBackendKind kind) {
    return kind == SaveBackendKind::Keychain ? "keychain" : "savedGames";
}

SaveBackendChoice ReadSaveBackendChoice(const engine::DeploymentConfig& deployment) {
    const auto& values = deployment.Values();
    const auto member = values.find(std::string(kMember));
    if (member == values.end()) {
        return {};
    }
    // A value that is not a string becomes an empty name, matches neither backend and so ends in
    // the error below, where dump() shows what was really there.
    const std::string name = member->is_string() ? member->get<std::string>() : std::string();
    if (name == "savedGames") {
        return {SaveBackendKind::SavedGames, {}};
    }
    if (name == "keychain") {
        return {SaveBackendKind::Keychain, {}};
    }
    return {SaveBackendKind::SavedGames,
            fmt::format("deployment: \"{}\" is {}, expected \"savedGames\" or \"keychain\"",
                        kMember, member->dump())};
}

StoredDocumentResult GetStoredDocument(const engine::DataFolder& folder, SaveBackendKind kind) {
    if (kind == SaveBackendKind::SavedGames) {
        const auto read = engine::SavedGames::ReadRecord(folder, SaveManager::SaveFileName);
        if (!read.ok) {
            return {false, {}, read.error};
        }
        if (!read.record || read.record->Versions.empty()) {
            return {true, {}, {}};
        }
        const auto& versions = read.record->Versions;
        // Winner returns an index into versions, which the check above has shown to be non-empty.
        const std::size_t winner = engine::SavedGames::Winner(
            versions, engine::ConflictResolutionStrategy::UseLongestPlaytime);
        return {true, saved_game_text::Decode(versions[winner].Data), {}};
    }

    const engine::Keychain keychain(folder, {});
    const std::string k = keychain.GetString(SaveManager::SaveFileName).value_or("");
    const engine::ReadResult file = folder.Read(IcloudManager::LocalSaveFileName);
    // A missing file counts as an empty local copy; other read failures stop here instead of
    // passing the keychain text off as the whole answer.
    if (!file.ok && !file.missing) {
        return {false, {}, file.error};
    }
    const std::string l = file.ok ? file.text : std::string();
    // With one side empty the other is returned without being parsed. With both empty the result
    // is ok with empty text.
    if (l.empty() || k.empty()) {
        return {true, l.empty() ? k : l, {}};
    }
    // The load rule: the longer play time, the keychain on a tie, the one that reads.
    const auto local = SaveManager::ConvertToSaveData(l);
    const auto cloud = SaveManager::ConvertToSaveData(k);
    // Play times of 120 and 120 pick the keychain, 121 against 120 the local file. If neither side
    // parses, the keychain text is returned.
    if (local && (!cloud || local->TotalPlaytime > cloud->TotalPlaytime)) {
        return {true, l, {}};
    }
    return {true, k, {}};
}

engine::IoResult PutStoredDocument(const engine::DataFolder& folder, SaveBackendKind kind,
                                   std::string_view text) {
    // Parsed before anything is written, so text that does not read as a save leaves the stored
    // document untouched.
    const std::unique_ptr<SaveManager::SaveData> document = SaveManager::ConvertToSaveData(text);
    if (!document) {
        return engine::IoResult::Failure("not a save document; nothing stored");
    }
    if (kind == SaveBackendKind::Keychain) {
        engine::Keychain keychain(folder, {});
        // The file is written only after the keychain accepted the text; a keychain failure
        // returns early with the file unchanged.
        if (engine::IoResult stored = keychain.SetString(SaveManager::SaveFileName, text);
            !stored.ok) {
            return stored;
        }
        return folder.Write(IcloudManager::LocalSaveFileName, text);
    }
    const auto read = engine::SavedGames::ReadRecord(folder, SaveManager::SaveFileName);
    engine::SavedGameRecord record;
    // A running game holding an older handle then commits beside this version
    // instead of over it.
    record.Revision = (read.ok && read.record ? read.record->Revision : 0) + 1;
    engine::SavedGameVersion version;
    version.Data = saved_game_text::EncodeAscii(text);
    // Seconds become whole milliseconds, rounded to the nearest: 12.5 is stored as 12500. Widening
    // to double first keeps the multiplication from losing float precision.
    version.PlayedTime = std::chrono::milliseconds(
        std::llround(static_cast<double>(document->TotalPlaytime) * 1000.0));
    version.Description = saved_game_text::Description(std::time(nullptr));
    version.LastModifiedUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
    record.Versions.push_back(std::move(version));
    return engine::SavedGames::WriteRecord(folder, SaveManager::SaveFileName, record);
}
