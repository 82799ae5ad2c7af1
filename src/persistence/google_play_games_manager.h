// The saved-games backend: signs the player in, then keeps the save document
// as the cloud saved game "SaveGameData" (ASCII bytes, played time and a
// "Saved game at ..." description). At start-up it opens, reads and hands the
// text to SaveManager::Load; afterwards every save request opens the saved
// game again and commits the whole current document. Conflicting versions
// are resolved by the store, keeping the longest played time. Failures are
// logged with fixed texts and raised as OnError (OnSignInError for sign-in).
// A manager singleton over the world's engine::SavedGames service.
#pragma once

#include "core/cloud_save_services.h"
#include "persistence/save_backend.h"
#include "platform/runtime/component.h"
#include "platform/services/saved_games.h"

#include <chrono>
#include <string>
#include <vector>

class GooglePlayGamesManager final : public engine::Component,
                                     public CloudSignIn,
                                     public ISaveBackend {
public:
    static GooglePlayGamesManager* Instance;

    void Awake() override;
    void OnDestroy() override;

    void Authenticate() override;
    void ManuallyAuthenticate() override;
    void ProcessAuthentication(engine::SignInStatus status);

    // Opens "SaveGameData" to write the current document (true) or to load it.
    void OpenSavedGame(bool isSaving);
    void OnSavedGameOpened(engine::SavedGameRequestStatus status,
                           const engine::SavedGameMetadata& metadata);
    void SaveGame(const engine::SavedGameMetadata& metadata, engine::Bytes savedData,
                  std::chrono::milliseconds totalPlaytime);
    void OnSavedGameWritten(engine::SavedGameRequestStatus status,
                            const engine::SavedGameMetadata& metadata);
    void LoadGameData(const engine::SavedGameMetadata& metadata);
    void OnSavedGameDataRead(engine::SavedGameRequestStatus status, const engine::Bytes& data);

    // SaveManager::Save lands here.
    void RequestSave(SaveManager& saveManager) override;
    std::string BackupName() const override;
    // Copies the saved game's file as it is.
    bool QuarantineStored(std::vector<std::string>& names, std::string& error) override;
    std::string ToString() const override;

    // Whether the open whose result is being handled was asked for to write.
    bool IsSaving() const { return _isSaving; }

private:
    engine::SavedGames* Service() const;

    // Each open remembers its own mode: a save asked for while a load is
    // still opening must not turn that load into a write of the live state.
    bool _isSaving = false;
};
