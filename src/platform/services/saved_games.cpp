/*
 * Runs sign-in, open, read and commit requests against JSON files and queues each outcome for the
 * main thread. A request first asks its script whether to fail, then checks sign-in, then the name
 * or handle, and does file work after that. The record's revision ties these steps together: open
 * copies it into the handle, and commit compares it with the file's to tell a plain replacement
 * from a conflict. Records are read afresh on each request rather than cached, so changes made by
 * tools are seen. The helpers at the top turn records into text and back, checking stored values
 * on the way in.
 */
#include "platform/services/saved_games.h"

#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/storage/file_system.h"
#include "platform/storage/json_io.h"
#include "platform/storage/quarantine.h"

#include <fmt/format.h>

#include <array>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kSignInMember = "signIn";
constexpr std::string_view kSavedGamesMember = "savedGames";

// A character's position here is its 6-bit value; encoding indexes the string and decoding builds
// its reverse table from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes are kept as base64 in the file: JSON strings cannot carry arbitrary bytes.
std::string ToBase64(const Bytes& bytes) {
    std::string out;
    // Three bytes become four characters, and a partial group still takes four: 4 bytes give (4 +
    // 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as `i + 2 < size` because `size - 2` would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The one or two bytes left over fill the top of the group, and '=' marks the missing
        // ones: the single byte 0x4D gives indexes 19 and 16, so "TQ==".
        std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (rest == 2) {
            n |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict decoder for what ToBase64 writes: line breaks, missing padding and characters outside the
// alphabet give nullopt, while empty text is valid and gives no bytes.
std::optional<Bytes> FromBase64(std::string_view text) {
    static const std::array<int, 256> values = [] {
        std::array<int, 256> v{};
        v.fill(-1);
        for (int i = 0; i < 64; ++i) {
            v[static_cast<unsigned char>(kAlphabet[i])] = i;
        }
        return v;
    }();
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding is accepted just in the last two places of the last group. Elsewhere '='
            // falls through to the table, where it has no value and is refused. The shift keeps
            // the real bits in place, so "TQ==" still ends as 0x4D0000 and its top byte is 0x4D.
            if (c == '=' && last && k >= 2) {
                ++padding;
                n <<= 6;
                continue;
            }
            const int value = values[static_cast<unsigned char>(c)];
            // A character after padding, as in "TQ=A", is refused here.
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            n = (n << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padding < 2) {
            out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xff));
        }
        if (padding < 1) {
            out.push_back(static_cast<std::uint8_t>(n & 0xff));
        }
    }
    return out;
}

// Wall-clock time can step backwards when the clock is set, so stale handles are detected by
// revision and not by this value.
std::int64_t NowUnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool IsCount(const Json& value) {
    // The unsigned case is tested first because a count above the int64 range would turn negative
    // when read as signed.
    return value.is_number_unsigned() ||
           (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

// The record in a file's text, or the reason it is not one.
std::optional<SavedGameRecord> ParseRecord(std::string_view text, std::string& error) {
    const json::ParseResult parsed = json::Parse(text);
    if (!parsed.ok) {
        error = parsed.error;
        return std::nullopt;
    }
    const Json& root = parsed.value;
    // The order matters: each member is known to exist before it is indexed, since indexing a
    // const JSON object with an absent key is undefined. An empty versions array passes.
    if (!root.is_object() || !root.contains("revision") || !IsCount(root["revision"]) ||
        !root.contains("versions") || !root["versions"].is_array()) {
        error = "expected {\"revision\": N, \"versions\": [...]}";
        return std::nullopt;
    }
    SavedGameRecord record;
    record.Revision = root["revision"].get<std::uint64_t>();
    for (const Json& v : root["versions"]) {
        // One bad version refuses the whole record, so a partly read record cannot be written back
        // with versions missing. The played time is compared as unsigned against 3,155,760,000,000
        // ms, which also guarantees that the signed read further down fits. The modified time may
        // be negative.
        if (!v.is_object() || !v.contains("data") || !v["data"].is_string() ||
            !v.contains("playedTimeMs") || !IsCount(v["playedTimeMs"]) ||
            v["playedTimeMs"].get<std::uint64_t>() >
                static_cast<std::uint64_t>(kMostPlayedTime.count()) ||
            !v.contains("description") || !v["description"].is_string() ||
            !v.contains("lastModifiedUnixMs") || !v["lastModifiedUnixMs"].is_number_integer()) {
            error =
                "a version needs data, playedTimeMs (up to a hundred years), description and "
                "lastModifiedUnixMs";
            return std::nullopt;
        }
        std::optional<Bytes> data = FromBase64(v["data"].get<std::string>());
        if (!data) {
            error = "a version's data is not base64";
            return std::nullopt;
        }
        SavedGameVersion version;
        version.Data = std::move(*data);
        version.PlayedTime = std::chrono::milliseconds(v["playedTimeMs"].get<std::int64_t>());
        version.Description = v["description"].get<std::string>();
        version.LastModifiedUnixMs = v["lastModifiedUnixMs"].get<std::int64_t>();
        record.Versions.push_back(std::move(version));
    }
    return record;
}

}  // namespace

SavedGames::SavedGames(World& world, DataFolder folder, const ServicesFile& services)
    : _folder(std::move(folder)),
      _delivery(world),
      _signIn(ReadServiceBehaviour(services, kSignInMember)),
      _savedGames(ReadServiceBehaviour(services, kSavedGamesMember)) {}

std::string SavedGames::FileName(std::string_view savedGameName) {
    return fmt::format("savedgame-{}.json", savedGameName);
}

// Tells three cases apart: a file that is missing is a success with no record, a file that cannot
// be read is a plain failure, and a file whose text is not a record is a failure marked damaged.
// CommitUpdate replaces a file after a failed read just in the damaged case, so a passing read
// error does not cost the player a good save.
SavedGames::RecordReadResult SavedGames::ReadRecord(const DataFolder& folder,
                                                    std::string_view savedGameName) {
    const std::string name = FileName(savedGameName);
    const ReadResult file = folder.Read(name);
    if (!file.ok) {
        if (file.missing) {
            return {true, std::nullopt, {}};
        }
        return {false, std::nullopt, file.error};
    }
    std::string error;
    std::optional<SavedGameRecord> record = ParseRecord(file.text, error);
    if (!record) {
        return {false, std::nullopt, fmt::format("'{}' is not a saved game: {}", name, error),
                true};
    }
    return {true, std::move(record), {}};
}

SavedGames::RecordReadResult SavedGames::ParseRecordText(std::string_view text) {
    std::string error;
    std::optional<SavedGameRecord> record = ParseRecord(text, error);
    if (!record) {
        return {false, std::nullopt, error, true};
    }
    return {true, std::move(record), {}};
}

IoResult SavedGames::WriteRecord(const DataFolder& folder, std::string_view savedGameName,
                                 const SavedGameRecord& record) {
    // The member names and kinds here must match what ParseRecord demands, or a saved game would
    // read back as damaged.
    Json versions = Json::array();
    for (const SavedGameVersion& v : record.Versions) {
        Json out = Json::object();
        out["playedTimeMs"] = v.PlayedTime.count();
        out["description"] = v.Description;
        out["lastModifiedUnixMs"] = v.LastModifiedUnixMs;
        out["data"] = ToBase64(v.Data);
        versions.push_back(std::move(out));
    }
    Json root = Json::object();
    root["revision"] = record.Revision;
    root["versions"] = std::move(versions);
    const json::DumpResult text = json::Dump(root);
    // Checked before any write, so a record that cannot be turned into text leaves the stored file
    // as it was.
    if (!text.ok) {
        return IoResult::Failure(
            fmt::format("cannot write saved game '{}': {}", savedGameName, text.error));
    }
    return folder.Write(FileName(savedGameName), text.text);
}

std::size_t SavedGames::Winner(const std::vector<SavedGameVersion>& versions,
                               ConflictResolutionStrategy strategy) {
    // Starts at the first version and moves on strictly greater values: played times 5, 9, 9 give
    // index 1. An empty list also gives 0, so callers check for versions before indexing with the
    // result.
    std::size_t best = 0;
    for (std::size_t i = 1; i < versions.size(); ++i) {
        const bool better =
            strategy == ConflictResolutionStrategy::UseLongestPlaytime
                ? versions[i].PlayedTime > versions[best].PlayedTime
                : versions[i].LastModifiedUnixMs > versions[best].LastModifiedUnixMs;
        if (better) {
            best = i;
        }
    }
    return best;
}

SavedGameMetadata SavedGames::Metadata(std::string_view name, const SavedGameRecord& record,
                                       std::size_t version) const {
    SavedGameMetadata metadata;
    metadata.Filename = std::string(name);
    metadata.IsOpen = true;
    metadata.OpenedRevision = record.Revision;
    // A saved game never written has no versions, so index 0 is out of range there and the handle
    // keeps zero time and an empty description. It still counts as open, at revision 0.
    if (version < record.Versions.size()) {
        const SavedGameVersion& v = record.Versions[version];
        metadata.TotalTimePlayed = v.PlayedTime;
        metadata.Description = v.Description;
        metadata.LastModifiedUnixMs = v.LastModifiedUnixMs;
    }
    return metadata;
}

void SavedGames::Authenticate(SignInCallback done) {
    SignIn(false, std::move(done));
}

void SavedGames::ManuallyAuthenticate(SignInCallback done) {
    SignIn(true, std::move(done));
}

void SavedGames::SignIn(bool interactive, SignInCallback done) {
    // The script sees the two kinds of sign-in as separate operations, so one can be made to fail
    // while the other works.
    const bool fails = _signIn.NextFails(interactive ? "manual" : "silent");
    // The state changes now, although the callback comes later, so IsAuthenticated() can be true
    // before `done` runs. A failed attempt does not sign out a player who is already signed in.
    if (!fails) {
        _signedIn = true;
    }
    _delivery.Deliver(_signIn.DelaySeconds(), [done = std::move(done), fails] {
        done(fails ? SignInStatus::InternalError : SignInStatus::Success);
    });
}

void SavedGames::OpenWithAutomaticConflictResolution(std::string_view name,
                                                     ConflictResolutionStrategy strategy,
                                                     OpenCallback done) {
    // Moves the caller's callback into the queued result, so it can be used once per request; each
    // branch below that answers must then return. Capturing `done` by reference is fine because
    // the lambda runs before this method ends, and the queued result owns its own copies.
    auto answer = [this, &done](SavedGameRequestStatus status, SavedGameMetadata metadata) {
        _delivery.Deliver(_savedGames.DelaySeconds(),
                          [done = std::move(done), status, metadata = std::move(metadata)] {
                              done(status, metadata);
                          });
    };
    SavedGameMetadata closed;
    closed.Filename = std::string(name);
    // Asked before the other checks, so a fail-once behaviour is spent even by a request that
    // would have been refused for lack of sign-in.
    if (_savedGames.NextFails("open")) {
        answer(SavedGameRequestStatus::InternalError, closed);
        return;
    }
    if (!_signedIn) {
        answer(SavedGameRequestStatus::AuthenticationError, closed);
        return;
    }
    // The complete file name is tested, prefix and extension included, because that is what the
    // folder has to hold.
    if (!FileNameProblem(FileName(name)).empty()) {
        Log().warn("Saved games: refused saved game name '{}': {}", name,
                   FileNameProblem(FileName(name)));
        answer(SavedGameRequestStatus::BadInputError, closed);
        return;
    }
    RecordReadResult read = ReadRecord(_folder, name);
    if (!read.ok) {
        Log().warn("Saved games: {}", read.error);
        // A damaged record opens successfully, so the game gets a handle it can commit on.
        // OpenedRevision stays 0 because no revision could be read.
        if (read.damaged) {
            SavedGameMetadata damaged = closed;
            damaged.IsOpen = true;
            damaged.Damaged = true;
            answer(SavedGameRequestStatus::Success, damaged);
            return;
        }
        answer(SavedGameRequestStatus::InternalError, closed);
        return;
    }
    SavedGameRecord record = read.record.value_or(SavedGameRecord{});
    std::size_t winner = 0;
    if (record.Versions.size() > 1) {
        winner = Winner(record.Versions, strategy);
        // The winner is moved out before the list is cleared, which would otherwise destroy it,
        // and then sits at index 0. The revision rises because the file changes: versions A and B
        // at revision 7 become one version at 8, and a handle still on 7 will be seen as stale
        // when it commits.
        SavedGameVersion kept = std::move(record.Versions[winner]);
        record.Versions.clear();
        record.Versions.push_back(std::move(kept));
        ++record.Revision;
        winner = 0;
        // The resolution must reach the disk before success is reported; otherwise the handle
        // would carry a revision the file does not have, and its next commit would look like a
        // conflict.
        if (const IoResult written = WriteRecord(_folder, name, record); !written.ok) {
            Log().warn("Saved games: cannot keep the resolved conflict: {}", written.error);
            answer(SavedGameRequestStatus::InternalError, closed);
            return;
        }
    }
    answer(SavedGameRequestStatus::Success, Metadata(name, record, winner));
}

void SavedGames::ReadBinaryData(const SavedGameMetadata& opened, ReadCallback done) {
    auto answer = [this, &done](SavedGameRequestStatus status, Bytes data) {
        _delivery.Deliver(
            _savedGames.DelaySeconds(),
            [done = std::move(done), status, data = std::move(data)] { done(status, data); });
    };
    if (_savedGames.NextFails("read")) {
        answer(SavedGameRequestStatus::InternalError, {});
        return;
    }
    if (!_signedIn) {
        answer(SavedGameRequestStatus::AuthenticationError, {});
        return;
    }
    if (!opened.IsOpen) {
        answer(SavedGameRequestStatus::BadInputError, {});
        return;
    }
    // Looks the file up again by name, so a handle yields the bytes stored now, not those present
    // when it was opened. A handle opened as damaged fails here while its file is still
    // unreadable.
    RecordReadResult read = ReadRecord(_folder, opened.Filename);
    if (!read.ok) {
        Log().warn("Saved games: {}", read.error);
        answer(SavedGameRequestStatus::InternalError, {});
        return;
    }
    // Never written is a success with no bytes, so a first run is not mistaken for an error.
    if (!read.record || read.record->Versions.empty()) {
        answer(SavedGameRequestStatus::Success, {});
        return;
    }
    // A conflict committed since the open is read as the open would resolve it.
    const auto& versions = read.record->Versions;
    const std::size_t winner = Winner(versions, ConflictResolutionStrategy::UseLongestPlaytime);
    answer(SavedGameRequestStatus::Success, versions[winner].Data);
}

void SavedGames::CommitUpdate(const SavedGameMetadata& opened,
                              const SavedGameMetadataUpdate& update, Bytes data,
                              CommitCallback done) {
    auto answer = [this, &done](SavedGameRequestStatus status, SavedGameMetadata metadata) {
        _delivery.Deliver(_savedGames.DelaySeconds(),
                          [done = std::move(done), status, metadata = std::move(metadata)] {
                              done(status, metadata);
                          });
    };
    if (_savedGames.NextFails("commit")) {
        // Failures hand back the caller's handle unchanged, so the same commit can be tried again
        // with it.
        answer(SavedGameRequestStatus::InternalError, opened);
        return;
    }
    if (!_signedIn) {
        answer(SavedGameRequestStatus::AuthenticationError, opened);
        return;
    }
    if (!opened.IsOpen) {
        answer(SavedGameRequestStatus::BadInputError, opened);
        return;
    }
    RecordReadResult read = ReadRecord(_folder, opened.Filename);
    bool replacesDamaged = false;
    if (!read.ok && read.damaged) {
        // The damaged bytes are kept before anything replaces them.
        const QuarantineResult kept = QuarantineFile(_folder, FileName(opened.Filename));
        // If the damaged bytes cannot be set aside, the commit stops with the file untouched.
        if (!kept.ok) {
            Log().warn("Saved games: cannot keep the damaged record: {}", kept.error);
            answer(SavedGameRequestStatus::InternalError, opened);
            return;
        }
        Log().warn("Saved games: replacing a damaged record; its bytes are kept in '{}'",
                   kept.name);
        // From here the commit goes on as if the game had never been written, so the new file
        // starts at revision 1.
        read = {true, SavedGameRecord{}, {}, false};
        replacesDamaged = true;
    }
    if (!read.ok) {
        Log().warn("Saved games: {}", read.error);
        answer(SavedGameRequestStatus::InternalError, opened);
        return;
    }
    SavedGameRecord record = read.record.value_or(SavedGameRecord{});
    SavedGameVersion version;
    version.Data = std::move(data);
    version.PlayedTime = update.PlayedTime;
    version.Description = update.Description;
    version.LastModifiedUnixMs = NowUnixMs();
    // With the file at revision 3 and two handles opened on 3, the first commit matches, replaces
    // the version and makes revision 4. The second finds 4 instead of 3, so its version is added
    // beside the first and the file becomes revision 5 with two versions. A first-ever commit
    // matches too, as both revisions are 0.
    if (!replacesDamaged && record.Revision != opened.OpenedRevision) {
        // Someone committed since this handle was opened: keep both.
        record.Versions.push_back(std::move(version));
    } else {
        record.Versions.clear();
        record.Versions.push_back(std::move(version));
    }
    // After the largest value the count goes on at 1, because 0 is the revision of a saved game
    // never written.
    if (record.Revision == std::numeric_limits<std::uint64_t>::max()) {
        record.Revision = 0;
    }
    ++record.Revision;
    if (const IoResult written = WriteRecord(_folder, opened.Filename, record); !written.ok) {
        Log().warn("Saved games: {}", written.error);
        answer(SavedGameRequestStatus::InternalError, opened);
        return;
    }
    // The new version was added last, so its index is size - 1. The returned handle carries the
    // new revision; a later commit should use it, since the old handle is now stale.
    answer(SavedGameRequestStatus::Success,
           Metadata(opened.Filename, record, record.Versions.size() - 1));
}

}  // namespace engine
