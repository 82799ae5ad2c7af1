#include "persistence/icloud_manager.h"

#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/services/keychain.h"
#include "platform/storage/data_folder.h"

IcloudManager* IcloudManager::Instance = nullptr;

namespace {

void RaiseSaveError() {
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->OnError.Raise();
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
    if (const auto* folder = GetWorld().GetService<engine::DataFolder>()) {
        _localSavePath = folder->Resolve(LocalSaveFileName).path.string();
    }
    GetWorld().SetService<CloudLoader>(this);
    GetWorld().SetService<ISaveBackend>(this);
}

void IcloudManager::OnDestroy() {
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
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    if (folder == nullptr || folder->Read(LocalSaveFileName).missing) {
        saves->Load(k);
        return;
    }
    const std::string l = ReadFromFile().value_or("");

    if (!l.empty() && !k.empty()) {
        std::unique_ptr<SaveManager::SaveData> local = SaveManager::ConvertToSaveData(l);
        std::unique_ptr<SaveManager::SaveData> cloud = SaveManager::ConvertToSaveData(k);
        if (local && cloud) {
            saves->PopulateData(local->TotalPlaytime > cloud->TotalPlaytime ? *local : *cloud);
        } else if (local) {
            saves->PopulateData(*local);
        } else if (cloud) {
            saves->PopulateData(*cloud);
        } else {
            saves->OnError.Raise();
        }
        return;
    }
    if (!l.empty() || !k.empty()) {
        std::unique_ptr<SaveManager::SaveData> only =
            SaveManager::ConvertToSaveData(l.empty() ? k : l);
        if (only) {
            saves->PopulateData(*only);
        } else {
            saves->OnError.Raise();
        }
        return;
    }
    saves->OnError.Raise();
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
        RaiseSaveError();
    }
    WriteToFile(json);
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
    return std::move(read.text);
}

void IcloudManager::WriteToFile(std::string_view json) {
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    const engine::IoResult written = folder != nullptr
                                         ? folder->Write(LocalSaveFileName, json)
                                         : engine::IoResult::Failure("no data folder");
    if (written.ok) {
        engine::Log().debug("iCloud Local: Successfully saved game data");
        return;
    }
    engine::Log().error("iCloud: {}", written.error);
    RaiseSaveError();
}

void IcloudManager::RequestSave(SaveManager& saveManager) {
    Save(saveManager.GetSaveJson());
}
