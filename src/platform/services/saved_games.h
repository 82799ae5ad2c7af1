// The local saved-games service with sign-in: what the game expects of a
// cloud saved-games service, kept in the data folder. Each saved game is one
// file ("savedgame-<name>.json") holding its versions: bytes, played time,
// description and last-modified time. A commit made on a handle that is no
// longer the newest (another device, or a tool, committed in between) is
// kept beside the other version, as a cloud service keeps conflicting
// commits; the next open resolves the conflict by the chosen rule and keeps
// only the winner. A record file that does not read opens as damaged: it is
// never read as empty, and the next commit keeps it in quarantine before
// replacing it. Every file write is atomic (DataFolder::Write), so a crash
// leaves the saved game as it was before or after the commit.
//
// Requests do their file work at once (one small fsync'd write per commit)
// and hand their results to the main thread at the start of a later frame.
// Sign-in and the saved-game operations can be told to fail, fail once, or
// answer late through the services file ("signIn", "savedGames"). A world
// service.
#pragma once

#include "platform/services/result_delivery.h"
#include "platform/services/service_script.h"
#include "platform/services/services_file.h"
#include "platform/storage/data_folder.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class SignInStatus : std::int32_t { Success = 0, InternalError = 1, Canceled = 2 };

enum class SavedGameRequestStatus : std::int32_t {
    Success = 0,
    InternalError = 1,        // the store could not be read or written
    AuthenticationError = 2,  // nobody is signed in
    BadInputError = 3,        // a name the store cannot hold, or a handle not opened
};

enum class ConflictResolutionStrategy : std::int32_t {
    UseLongestPlaytime = 0,
    UseMostRecentlySaved = 1,
};

struct SavedGameMetadata {
    std::string Filename;
    std::chrono::milliseconds TotalTimePlayed{0};
    std::string Description;
    std::int64_t LastModifiedUnixMs = 0;  // 0 for a saved game never written
    bool IsOpen = false;                  // a handle from a successful open
    std::uint64_t OpenedRevision = 0;     // the store's revision the handle was opened on
    // The stored record did not read (cut short, not a record): reading the
    // handle fails, and a commit on it keeps the damaged file in quarantine
    // and then replaces it, so saving works again.
    bool Damaged = false;
};

struct SavedGameMetadataUpdate {
    std::chrono::milliseconds PlayedTime{0};
    std::string Description;
};

using Bytes = std::vector<std::uint8_t>;

// The longest played time a saved game holds: a hundred years. Longer
// records are refused as damaged; sums stop here.
inline constexpr std::chrono::milliseconds kMostPlayedTime{100LL * 36525 * 24 * 3600 * 10};

// What the file of one saved game holds.
struct SavedGameVersion {
    Bytes Data;
    std::chrono::milliseconds PlayedTime{0};
    std::string Description;
    std::int64_t LastModifiedUnixMs = 0;
};

struct SavedGameRecord {
    std::uint64_t Revision = 0;  // grows with every change of the file
    std::vector<SavedGameVersion> Versions;
};

class SavedGames final {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameRequestStatus, const Bytes&)>;
    using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;

    // Behaves as the "signIn" and "savedGames" members of `services` say.
    SavedGames(World& world, DataFolder folder, const ServicesFile& services = ServicesFile());

    // Silent sign-in (no dialog) or the player's own sign-in; the same local
    // account either way.
    void Authenticate(SignInCallback done);
    void ManuallyAuthenticate(SignInCallback done);
    // Answered at once.
    bool IsAuthenticated() const { return _signedIn; }
    void SignOut() { _signedIn = false; }

    // Opens saved game `name`, resolving conflicting versions by `strategy`
    // (the resolution is written back). A saved game never written opens
    // with no data and zero played time.
    void OpenWithAutomaticConflictResolution(std::string_view name,
                                             ConflictResolutionStrategy strategy,
                                             OpenCallback done);
    // The bytes of the opened saved game (empty when never written).
    void ReadBinaryData(const SavedGameMetadata& opened, ReadCallback done);
    // Stores `data` with the update's played time and description.
    void CommitUpdate(const SavedGameMetadata& opened, const SavedGameMetadataUpdate& update,
                      Bytes data, CommitCallback done);

    void SetSignInBehaviour(ServiceBehaviour behaviour) { _signIn = ServiceScript(behaviour); }
    void SetSavedGamesBehaviour(ServiceBehaviour behaviour) {
        _savedGames = ServiceScript(behaviour);
    }
    // Results not yet delivered.
    std::size_t PendingResults() const { return _delivery.Pending(); }

    // Direct file access for tools, without sign-in or the main thread.
    static std::string FileName(std::string_view savedGameName);
    struct RecordReadResult {
        bool ok = false;
        std::optional<SavedGameRecord> record;  // empty when never written
        std::string error;
        bool damaged = false;  // the file was read but is not a record
    };
    static RecordReadResult ReadRecord(const DataFolder& folder, std::string_view savedGameName);
    // The record in a file's text (what ReadRecord reads), with no file work.
    static RecordReadResult ParseRecordText(std::string_view text);
    static IoResult WriteRecord(const DataFolder& folder, std::string_view savedGameName,
                                const SavedGameRecord& record);
    // Index of the winning version under `strategy`; the first of equals.
    static std::size_t Winner(const std::vector<SavedGameVersion>& versions,
                              ConflictResolutionStrategy strategy);

private:
    void SignIn(bool interactive, SignInCallback done);
    SavedGameMetadata Metadata(std::string_view name, const SavedGameRecord& record,
                               std::size_t version) const;

    DataFolder _folder;
    ResultDelivery _delivery;
    ServiceScript _signIn;
    ServiceScript _savedGames;
    bool _signedIn = false;
};

}  // namespace engine
