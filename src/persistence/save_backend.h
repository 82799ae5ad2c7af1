// Where the save document goes: the cloud saved game on Android, keychain and
// file on iOS, a file in the data folder on desktop. SaveManager::Save asks the
// backend registered as a world service; the backend takes the text from
// GetSaveJson when it writes, which may be later.
#pragma once

#include <string>
#include <vector>

class SaveManager;

class ISaveBackend {
public:
    virtual ~ISaveBackend() = default;
    virtual void RequestSave(SaveManager& saveManager) = 0;

    // The base name of this backend's backups of good documents in the data
    // folder ("SaveGameData.savedGames"); empty: the backend keeps none.
    virtual std::string BackupName() const { return {}; }
    // Keeps what the backend has stored, byte for byte, aside in quarantine,
    // leaving it in place; the names of the copies (none when nothing is
    // stored), or false with `error` when the bytes could not be kept.
    virtual bool QuarantineStored(std::vector<std::string>& names, std::string& error) {
        (void)names;
        (void)error;
        return true;
    }
};

// Records every request and the document text at that moment; for tests and
// tools until the real backends exist.
class RecordingSaveBackend final : public ISaveBackend {
public:
    void RequestSave(SaveManager& saveManager) override;

    int Requests() const { return static_cast<int>(_documents.size()); }
    const std::vector<std::string>& Documents() const { return _documents; }

private:
    std::vector<std::string> _documents;
};
