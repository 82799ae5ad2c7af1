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
#include <fstream>
#include <sstream>

namespace {

constexpr std::string_view kDeploymentFile = "deployment.json";
constexpr std::string_view kMember = "saveBackend";

// The member in a deployment file's text: nothing when absent, else its kind or an error.
std::optional<SaveBackendChoice> ChoiceIn(std::string_view text, std::string_view source) {
    const engine::json::ParseResult parsed = engine::json::Parse(text);
    if (!parsed.ok || !parsed.value.is_object()) {
        return SaveBackendChoice{SaveBackendKind::SavedGames,
                                 fmt::format("{}: not a JSON object", source)};
    }
    const auto member = parsed.value.find(std::string(kMember));
    if (member == parsed.value.end()) {
        return std::nullopt;
    }
    if (member->is_string() && *member == "savedGames") {
        return SaveBackendChoice{SaveBackendKind::SavedGames, {}};
    }
    if (member->is_string() && *member == "keychain") {
        return SaveBackendChoice{SaveBackendKind::Keychain, {}};
    }
    return SaveBackendChoice{
        SaveBackendKind::SavedGames,
        fmt::format("{}: \"{}\" is {}, expected \"savedGames\" or \"keychain\"", source, kMember,
                    member->dump())};
}

}  // namespace

std::string_view SaveBackendName(SaveBackendKind kind) {
    return kind == SaveBackendKind::Keychain ? "keychain" : "savedGames";
}

SaveBackendChoice ReadSaveBackendChoice(const std::filesystem::path& contentDir,
                                        const engine::DataFolder* dataFolder) {
    SaveBackendChoice choice;
    const std::filesystem::path shipped = contentDir / "config" / std::string(kDeploymentFile);
    if (std::ifstream in(shipped, std::ios::binary); in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (auto found = ChoiceIn(text.str(), shipped.string())) {
            choice = *found;
        }
    }
    if (dataFolder != nullptr && choice.error.empty()) {
        const engine::ReadResult local = dataFolder->Read(kDeploymentFile);
        if (local.ok) {
            const std::string source = (dataFolder->Root() / std::string(kDeploymentFile)).string();
            if (auto found = ChoiceIn(local.text, source)) {
                choice = *found;
            }
        } else if (!local.missing) {
            choice.error = local.error;
        }
    }
    return choice;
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
        const std::size_t winner = engine::SavedGames::Winner(
            versions, engine::ConflictResolutionStrategy::UseLongestPlaytime);
        return {true, saved_game_text::Decode(versions[winner].Data), {}};
    }

    const engine::Keychain keychain(folder, {});
    const std::string k = keychain.GetString(SaveManager::SaveFileName).value_or("");
    const engine::ReadResult file = folder.Read(IcloudManager::LocalSaveFileName);
    if (!file.ok && !file.missing) {
        return {false, {}, file.error};
    }
    const std::string l = file.ok ? file.text : std::string();
    if (l.empty() || k.empty()) {
        return {true, l.empty() ? k : l, {}};
    }
    // The load rule: the longer play time, the keychain on a tie, the one that reads.
    const auto local = SaveManager::ConvertToSaveData(l);
    const auto cloud = SaveManager::ConvertToSaveData(k);
    if (local && (!cloud || local->TotalPlaytime > cloud->TotalPlaytime)) {
        return {true, l, {}};
    }
    return {true, k, {}};
}

engine::IoResult PutStoredDocument(const engine::DataFolder& folder, SaveBackendKind kind,
                                   std::string_view text) {
    const std::unique_ptr<SaveManager::SaveData> document = SaveManager::ConvertToSaveData(text);
    if (!document) {
        return engine::IoResult::Failure("not a save document; nothing stored");
    }
    if (kind == SaveBackendKind::Keychain) {
        engine::Keychain keychain(folder, {});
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
    version.PlayedTime = std::chrono::milliseconds(
        std::llround(static_cast<double>(document->TotalPlaytime) * 1000.0));
    version.Description = saved_game_text::Description(std::time(nullptr));
    version.LastModifiedUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
    record.Versions.push_back(std::move(version));
    return engine::SavedGames::WriteRecord(folder, SaveManager::SaveFileName, record);
}
