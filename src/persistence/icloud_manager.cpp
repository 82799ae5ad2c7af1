/*
 * Keeps the save document in two places, the keychain and a local file, and reconciles them when
 * loading. Load reads both, converts each with SaveManager::ConvertToSaveData and passes the
 * chosen one to PopulateData, or reports through LoadFailed when neither can be used. Save writes
 * both copies one after the other within the same call, with no callbacks. Awake must run first,
 * because it registers the object as loader and save backend.
 */
#include "persistence/icloud_manager.h"

#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/services/keychain.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/quarantine.h"

IcloudManager* IcloudManager::Instance = nullptr;

namespace {

// Sends two signals for one failed write: OnError, then DocumentNotStored, which adds to the
// failure count and raises OnSaveFailed.
void RaiseSaveError(std::string_view error) {
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->OnError.Raise();
        SaveManager::Instance->DocumentNotStored(error);
    }
}

}  // namespace

void IcloudManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
    // The resolved path is kept for LocalSavePath; reads and writes here go through the folder by
    // file name. Without a data folder the path stays empty.
    if (const auto* folder = GetWorld().GetService<engine::DataFolder>()) {
        _localSavePath = folder->Resolve(LocalSaveFileName).path.string();
    }
    GetWorld().SetService<CloudLoader>(this);
    GetWorld().SetService<ISaveBackend>(this);
}

void IcloudManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear what the first manager registered.
    if (Instance != this) {
        return;
    }
    Instance = nullptr;
    if (GetWorld().GetService<CloudLoader>() == this) {
        GetWorld().SetService<CloudLoader>(nullptr);
    }
    if (GetWorld().GetService<ISaveBackend>() == this) {
        GetWorld().SetService<ISaveBackend>(nullptr);
    }
}

std::string IcloudManager::ToString() const {
    return GetEntity().Name() + " (IcloudManager)";
}

void IcloudManager::Load() {
    SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr) {
        engine::Log().error("iCloud: no save manager to load the document");
        return;
    }
    const auto* keychain = GetWorld().GetService<engine::Keychain>();
    const std::string k = keychain != nullptr
                              ? keychain->GetString(SaveManager::SaveFileName).value_or("")
                              : std::string();
    // An unreadable keychain is not an empty one: its entry may hold the progress.
    const bool keychainDamaged = keychain != nullptr && keychain->Damaged();
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    // A missing data folder is treated like a missing file, which leaves the decision to the
    // keychain.
    const engine::ReadResult file =
        folder != nullptr ? folder->Read(LocalSaveFileName) : engine::ReadResult::Missing({});
    // A file that exists but cannot be read may hold good progress, so the load stops here.
    // Passing false for damaged keeps SaveManager from loading an older backup in its place.
    if (!file.ok && !file.missing) {
        engine::Log().error("iCloud: {}", file.error);
        saves->LoadFailed("the local save file did not read", false);
        return;
    }
    const std::string l = file.ok ? file.text : std::string();
    // With no local file and a readable keychain there is nothing to compare. SaveManager::Load
    // handles the entry alone, and an empty k then counts as a first start.
    if (file.missing && !keychainDamaged) {
        saves->Load(k);
        return;
    }

    std::unique_ptr<SaveManager::SaveData> local =
        l.empty() ? nullptr : SaveManager::ConvertToSaveData(l);
    std::unique_ptr<SaveManager::SaveData> cloud =
        k.empty() ? nullptr : SaveManager::ConvertToSaveData(k);
    // A copy that does not read is kept before a save replaces it.
    if (folder != nullptr && !l.empty() && local == nullptr) {
        engine::Quarantine(*folder, LocalSaveFileName, l);
    }
    if (folder != nullptr && !k.empty() && cloud == nullptr) {
        engine::Quarantine(*folder, "keychain-SaveGameData", k);
    }
    if (local && cloud) {
        // The comparison is strict, so equal times choose the keychain: local 120 and cloud 120
        // apply cloud, while local 121 and cloud 120 apply local.
        saves->PopulateData(local->TotalPlaytime > cloud->TotalPlaytime ? *local : *cloud);
    } else if (local) {
        saves->PopulateData(*local);
    } else if (cloud) {
        saves->PopulateData(*cloud);
    } else if (l.empty() && k.empty() && !keychainDamaged) {
        // Reached when the local file exists but is empty and the keychain holds nothing: also a
        // first start.
        saves->Load("");
    } else {
        // Example: the file is missing and the keychain is damaged, so l and k are both empty and
        // the first reason is used. If l has text that does not convert, the second one is.
        // Passing true lets SaveManager fall back to a backup.
        saves->LoadFailed(keychainDamaged && l.empty() ? "the keychain does not read"
                                                       : "neither copy is a save document",
                          true);
    }
}

void IcloudManager::Save(std::string_view json) {
    if (json.empty()) {
        engine::Log().error("iCloud: save json is null or empty");
        return;
    }
    auto* keychain = GetWorld().GetService<engine::Keychain>();
    const engine::IoResult stored = keychain != nullptr
                                        ? keychain->SetString(SaveManager::SaveFileName, json)
                                        : engine::IoResult::Failure("no keychain");
    if (stored.ok) {
        engine::Log().debug("iCloud Keychain: Successfully saved game data");
    } else {
        // The local copy is still written: the next load takes whichever copy is newer.
        engine::Log().error("iCloud: {}", stored.error);
        RaiseSaveError(stored.error);
    }
    // WriteToFile stands first so that it runs even when the keychain write failed; behind
    // stored.ok it would be skipped. A backup is made only when both copies were written.
    if (WriteToFile(json) && stored.ok && SaveManager::Instance != nullptr) {
        SaveManager::Instance->DocumentStored(json);
    }
}

std::optional<std::string> IcloudManager::ReadFromFile() {
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    if (folder == nullptr) {
        engine::Log().error("iCloud: no data folder");
        return std::nullopt;
    }
    engine::ReadResult read = folder->Read(LocalSaveFileName);
    if (!read.ok) {
        engine::Log().error("iCloud: {}", read.error);
        return std::nullopt;
    }
    // The text is a member of read, so without std::move it would be copied.
    return std::move(read.text);
}

bool IcloudManager::WriteToFile(std::string_view json) {
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    const engine::IoResult written = folder != nullptr
                                         ? folder->Write(LocalSaveFileName, json)
                                         : engine::IoResult::Failure("no data folder");
    if (written.ok) {
        engine::Log().debug("iCloud Local: Successfully saved game data");
        return true;
    }
    engine::Log().error("iCloud: {}", written.error);
    RaiseSaveError(written.error);
    return false;
}

void IcloudManager::RequestSave(SaveManager& saveManager) {
    // The document is built and written at once, unlike the saved-games backend, which fetches it
    // after its open finishes.
    Save(saveManager.GetSaveJson());
}

std::string IcloudManager::BackupName() const {
    return std::string(SaveManager::SaveFileName) + ".keychain";
}

bool IcloudManager::QuarantineStored(std::vector<std::string>& names, std::string& error) {
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    if (folder == nullptr) {
        return true;
    }
    bool ok = true;
    for (std::string_view file : {engine::Keychain::kFileName, LocalSaveFileName}) {
        const engine::QuarantineResult kept = engine::QuarantineFile(*folder, file);
        if (!kept.name.empty()) {
            names.push_back(kept.name);
        }
        if (!kept.ok) {
            // The loop goes on after a failure so that the other file still gets its copy. A later
            // success does not reset ok, and error keeps the message of the last failure.
            ok = false;
            error = kept.error;
        }
    }
    return ok;
}
