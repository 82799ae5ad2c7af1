/*
 * Moves the save document to and from the saved-games service through chains of callbacks. A
 * successful sign-in opens the saved game for loading, reads its bytes and hands the decoded text
 * to SaveManager; a save request opens the same saved game again, fetches the current document and
 * commits it. Both directions share one open step, and _isSaving tells its result handler which
 * way to go on. A failed load is reported to SaveManager::LoadFailed, which can hold back later
 * saves, and a failed write to DocumentNotStored, which counts and announces it. Awake must run
 * first, as it registers the object as sign-in and save backend.
 */
#include "persistence/google_play_games_manager.h"

#include "persistence/save_manager.h"
#include "persistence/saved_game_text.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/quarantine.h"

#include <algorithm>
#include <cmath>
#include <ctime>

GooglePlayGamesManager* GooglePlayGamesManager::Instance = nullptr;

namespace {

// The service's callbacks capture this handle in place of a raw pointer and test it before use, so
// a result that arrives when the handle is empty is dropped.
engine::Ref<GooglePlayGamesManager> Self(GooglePlayGamesManager* manager) {
    return engine::Ref<GooglePlayGamesManager>(manager);
}

// A failure on the way to reading the stored progress: the save manager
// keeps it and stops saving until a load succeeds.
void TellLoadFailed(std::string_view reason, bool damaged = false) {
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->LoadFailed(reason, damaged);
    }
}

void TellNotStored(std::string_view reason) {
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->DocumentNotStored(reason);
    }
}

}  // namespace

void GooglePlayGamesManager::Awake() {
    // A second manager removes its own entity and returns before registering, so Instance and both
    // services keep pointing at the first one.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
    GetWorld().SetService<CloudSignIn>(this);
    GetWorld().SetService<ISaveBackend>(this);
}

void GooglePlayGamesManager::OnDestroy() {
    // A discarded duplicate also ends here; it must leave the first manager's Instance and
    // services alone.
    if (Instance != this) {
        return;
    }
    Instance = nullptr;
    // The slot is cleared just when it still holds this object, so a service registered by someone
    // else in the meantime stays in place.
    if (GetWorld().GetService<CloudSignIn>() == this) {
        GetWorld().SetService<CloudSignIn>(nullptr);
    }
    if (GetWorld().GetService<ISaveBackend>() == this) {
        GetWorld().SetService<ISaveBackend>(nullptr);
    }
}

engine::SavedGames* GooglePlayGamesManager::Service() const {
    return GetWorld().GetService<engine::SavedGames>();
}

std::string GooglePlayGamesManager::ToString() const {
    return GetEntity().Name() + " (GooglePlayGamesManager)";
}

void GooglePlayGamesManager::Authenticate() {
    engine::SavedGames* service = Service();
    if (service == nullptr) {
        // A missing service takes the same path as a refused sign-in, so listeners have one
        // outcome to handle: OnSignInError.
        ProcessAuthentication(engine::SignInStatus::InternalError);
        return;
    }
    service->Authenticate([self = Self(this)](engine::SignInStatus status) {
        if (self) {
            self->ProcessAuthentication(status);
        }
    });
}

void GooglePlayGamesManager::ManuallyAuthenticate() {
    engine::SavedGames* service = Service();
    if (service == nullptr) {
        ProcessAuthentication(engine::SignInStatus::InternalError);
        return;
    }
    service->ManuallyAuthenticate([self = Self(this)](engine::SignInStatus status) {
        if (self) {
            self->ProcessAuthentication(status);
        }
    });
}

void GooglePlayGamesManager::ProcessAuthentication(engine::SignInStatus status) {
    if (status == engine::SignInStatus::Success) {
        engine::Log().debug("Google Play Games: Successfully signed in");
        // A successful sign-in, automatic or manual, starts a load; false selects that direction.
        OpenSavedGame(false);
        return;
    }
    engine::Log().error("Google Play Games: Failed to sign in");
    // SaveManager is not told about a failed sign-in, so its record of whether the stored progress
    // was read stays as it was.
    OnSignInError.Raise();
}

void GooglePlayGamesManager::OpenSavedGame(bool isSaving) {
    engine::SavedGames* service = Service();
    if (service == nullptr || !service->IsAuthenticated()) {
        engine::Log().error("Google Play Games: Failed open game file - user not authenticated");
        // The direction decides the report: a write that fails is counted and can be tried again
        // by the next save, while a load that fails marks the stored progress unreadable, after
        // which SaveManager::Save refuses to write.
        if (isSaving) {
            TellNotStored("nobody is signed in");
        } else {
            TellLoadFailed("nobody is signed in");
        }
        OnError.Raise();
        return;
    }
    _isSaving = isSaving;
    service->OpenWithAutomaticConflictResolution(
        SaveManager::SaveFileName, engine::ConflictResolutionStrategy::UseLongestPlaytime,
        [self = Self(this), isSaving](engine::SavedGameRequestStatus status,
                                      const engine::SavedGameMetadata& metadata) {
            if (self) {
                // Puts this open's own direction back just before its result is handled. Example:
                // a load sets the member to false, then a save request sets it to true; when the
                // load's result arrives, the captured false is restored and OnSavedGameOpened
                // reads instead of writing.
                self->_isSaving = isSaving;
                self->OnSavedGameOpened(status, metadata);
            }
        });
}

void GooglePlayGamesManager::OnSavedGameOpened(engine::SavedGameRequestStatus status,
                                               const engine::SavedGameMetadata& metadata) {
    if (status != engine::SavedGameRequestStatus::Success) {
        engine::Log().error("Google Play Games: Failed to open game file");
        if (_isSaving) {
            TellNotStored("the saved game did not open");
        } else {
            TellLoadFailed("the saved game did not open");
        }
        OnError.Raise();
        return;
    }
    if (!_isSaving) {
        if (metadata.Damaged) {
            // Bytes are there but are no saved game: never read as empty.
            TellLoadFailed("the saved game record is damaged", true);
            return;
        }
        LoadGameData(metadata);
        return;
    }
    // The document is built now, after the open has finished, so progress made since the save was
    // requested is included.
    const std::string json =
        SaveManager::Instance != nullptr ? SaveManager::Instance->GetSaveJson() : std::string();
    if (json.empty()) {
        engine::Log().error("Google Play Games: save json is null or empty");
        TellNotStored("no document to store");
        OnError.Raise();
        return;
    }
    // Seconds become whole milliseconds by rounding: 12.3456 s gives 12345.6 and is stored as
    // 12346 ms.
    const auto sinceStart =
        std::chrono::milliseconds(std::llround(GetTime().RealtimeSinceStartup() * 1000.0));
    // Held at the store's limit: a record near it must not wrap into one the
    // store then refuses to read.
    const std::chrono::milliseconds playedTime =
        std::clamp(metadata.TotalTimePlayed + std::min(sinceStart, engine::kMostPlayedTime),
                   std::chrono::milliseconds{0}, engine::kMostPlayedTime);
    engine::Log().debug("Google Play Games: Total play time saved: {}",
                        saved_game_text::FormatTimeSpan(playedTime));
    SaveGame(metadata, saved_game_text::EncodeAscii(json), playedTime);
}

void GooglePlayGamesManager::SaveGame(const engine::SavedGameMetadata& metadata,
                                      engine::Bytes savedData,
                                      std::chrono::milliseconds totalPlaytime) {
    engine::SavedGames* service = Service();
    if (service == nullptr) {
        // Uses the normal result handler, so a missing service is logged, reported and raised just
        // like a failed commit.
        OnSavedGameWritten(engine::SavedGameRequestStatus::InternalError, metadata);
        return;
    }
    engine::SavedGameMetadataUpdate update;
    update.PlayedTime = totalPlaytime;
    update.Description = saved_game_text::Description(std::time(nullptr));
    // The text stored, kept for the backup once the commit has succeeded.
    std::string text = saved_game_text::Decode(savedData);
    // The text had to be decoded before savedData is moved away here. It is taken from the encoded
    // bytes and not from the original JSON, so the backup holds what was handed to the store.
    service->CommitUpdate(
        metadata, update, std::move(savedData),
        [self = Self(this), text = std::move(text)](engine::SavedGameRequestStatus status,
                                                    const engine::SavedGameMetadata& written) {
            if (self) {
                self->OnSavedGameWritten(status, written);
                // A backup is made after the commit has succeeded, so a document the store refused
                // does not enter the backups; OnSavedGameWritten has already reported that
                // failure.
                if (status == engine::SavedGameRequestStatus::Success &&
                    SaveManager::Instance != nullptr) {
                    SaveManager::Instance->DocumentStored(text);
                }
            }
        });
}

void GooglePlayGamesManager::OnSavedGameWritten(engine::SavedGameRequestStatus status,
                                                const engine::SavedGameMetadata& /*metadata*/) {
    if (status == engine::SavedGameRequestStatus::Success) {
        engine::Log().debug("Google Play Games: Successfully saved game data");
        return;
    }
    engine::Log().error("Google Play Games: Failed to save game data");
    TellNotStored("the saved game was not written");
    OnError.Raise();
}

void GooglePlayGamesManager::LoadGameData(const engine::SavedGameMetadata& metadata) {
    engine::Log().debug("Google Play Games: Total play time loaded: {}",
                        saved_game_text::FormatTimeSpan(metadata.TotalTimePlayed));
    engine::SavedGames* service = Service();
    if (service == nullptr) {
        // The empty bytes are not looked at, since the handler checks the status first.
        OnSavedGameDataRead(engine::SavedGameRequestStatus::InternalError, {});
        return;
    }
    service->ReadBinaryData(metadata, [self = Self(this)](engine::SavedGameRequestStatus status,
                                                          const engine::Bytes& data) {
        if (self) {
            self->OnSavedGameDataRead(status, data);
        }
    });
}

void GooglePlayGamesManager::OnSavedGameDataRead(engine::SavedGameRequestStatus status,
                                                 const engine::Bytes& data) {
    if (status != engine::SavedGameRequestStatus::Success) {
        engine::Log().error("Google Play Games: Failed to load game data");
        TellLoadFailed("the saved game's data did not read");
        OnError.Raise();
        return;
    }
    engine::Log().debug("Google Play Games: Successfully loaded game data");
    if (SaveManager::Instance == nullptr) {
        engine::Log().error("Google Play Games: no save manager to load the document");
        OnError.Raise();
        return;
    }
    // Load sorts out the content: an empty text counts as a first start, and a text that is no
    // save document counts as damaged and may be replaced by a backup.
    SaveManager::Instance->Load(saved_game_text::Decode(data));
}

void GooglePlayGamesManager::RequestSave(SaveManager& /*saveManager*/) {
    // The argument is not needed: OnSavedGameOpened asks SaveManager::Instance for the text once
    // the saved game is open.
    OpenSavedGame(true);
}

std::string GooglePlayGamesManager::BackupName() const {
    // The suffix keeps these backups apart from those of the keychain backend, which end in
    // ".keychain".
    return std::string(SaveManager::SaveFileName) + ".savedGames";
}

bool GooglePlayGamesManager::QuarantineStored(std::vector<std::string>& names, std::string& error) {
    const auto* folder = GetWorld().GetService<engine::DataFolder>();
    if (folder == nullptr) {
        // True means nothing stands in the way: without a data folder there is no file to copy,
        // and SaveManager::StartFresh may go on.
        return true;
    }
    const engine::QuarantineResult kept =
        engine::QuarantineFile(*folder, engine::SavedGames::FileName(SaveManager::SaveFileName));
    // An empty name means no copy was made, so the caller's list gets no blank entry.
    if (!kept.name.empty()) {
        names.push_back(kept.name);
    }
    error = kept.error;
    return kept.ok;
}
