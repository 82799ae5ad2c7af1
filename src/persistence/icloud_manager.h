// The keychain backend: the save document is kept twice, as the keychain
// entry "SaveGameData" and as the file "SaveGameData.txt" in the data folder.
// A save writes the keychain first, then the file (a failed file write does
// not undo the keychain write); a load compares the two copies and applies
// the one with the longer play time (the keychain one on a tie), or the one
// that reads when the other does not. Failures are logged with fixed texts;
// a failed write is also raised as SaveManager::OnError. A manager singleton
// over the world's engine::Keychain and engine::DataFolder services.
#pragma once

#include "core/cloud_save_services.h"
#include "persistence/save_backend.h"
#include "platform/runtime/component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IcloudManager final : public engine::Component, public CloudLoader, public ISaveBackend {
public:
    static constexpr std::string_view LocalSaveFileName = "SaveGameData.txt";
    static IcloudManager* Instance;

    void Awake() override;
    void OnDestroy() override;

    // Applies the better of the two copies; ends in SaveManager's
    // OnDataPopulated or OnError.
    void Load() override;
    // Stores `json` in the keychain, then in the local file; an empty text
    // is refused and nothing is written.
    void Save(std::string_view json);
    // The whole local file; nothing on a file-system error (logged).
    std::optional<std::string> ReadFromFile();
    // False when the file was not written (logged and reported).
    bool WriteToFile(std::string_view json);

    // SaveManager::Save lands here.
    void RequestSave(SaveManager& saveManager) override;
    std::string BackupName() const override;
    // Copies the keychain file and the local file as they are.
    bool QuarantineStored(std::vector<std::string>& names, std::string& error) override;
    std::string ToString() const override;

    const std::string& LocalSavePath() const { return _localSavePath; }

private:
    std::string _localSavePath;
};
