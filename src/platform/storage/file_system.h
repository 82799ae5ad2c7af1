// The few file operations storage is built from, behind an interface so a
// test can make any one step fail and a port can put its own files
// underneath. PosixFileSystem is the real one; DefaultFileSystem() shares one
// instance. Every call is synchronous and may block on the disk (fsync).
#pragma once

#include "platform/storage/io_result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Who may read a written file: everyone the platform allows (0666 less the
// umask) or only the player's own account (0600, for the keychain store).
enum class FileMode : std::int32_t { Shared = 0, OwnerOnly = 1 };

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates the folder and any missing parents; an existing folder is fine.
    virtual IoResult CreateFolders(const std::filesystem::path& folder) = 0;
    virtual ReadResult ReadFile(const std::filesystem::path& file) = 0;
    // Creates or truncates `file`, writes every byte, fsyncs and closes it.
    // On failure the file may hold part of the bytes; the caller removes it.
    virtual IoResult WriteAndSync(const std::filesystem::path& file, std::string_view bytes,
                                  FileMode mode) = 0;
    // Adds bytes at the end of `file` (creating it), fsyncs and closes it,
    // for logs that only grow. A crash may leave the last append cut short,
    // never earlier ones. This default rewrites the whole file; file systems
    // that can append override it.
    virtual IoResult AppendAndSync(const std::filesystem::path& file, std::string_view bytes,
                                   FileMode mode);
    // Puts `from` in place of `to` in one step (POSIX rename).
    virtual IoResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes the folder's entries durable (a rename, a removal).
    virtual IoResult SyncFolder(const std::filesystem::path& folder) = 0;
    // Removes a file; a file that is not there counts as removed.
    virtual IoResult RemoveFile(const std::filesystem::path& file) = 0;
};

class PosixFileSystem final : public FileSystem {
public:
    IoResult CreateFolders(const std::filesystem::path& folder) override;
    ReadResult ReadFile(const std::filesystem::path& file) override;
    IoResult WriteAndSync(const std::filesystem::path& file, std::string_view bytes,
                          FileMode mode) override;
    IoResult AppendAndSync(const std::filesystem::path& file, std::string_view bytes,
                           FileMode mode) override;
    IoResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    IoResult SyncFolder(const std::filesystem::path& folder) override;
    IoResult RemoveFile(const std::filesystem::path& file) override;
};

// The process's PosixFileSystem (it holds no state).
std::shared_ptr<FileSystem> DefaultFileSystem();

// Longest plain file name, leaving room for a temporary ".<name>.tmp" within
// the usual 255-byte limit.
inline constexpr std::size_t kMaxFileNameLength = 250;

// Empty when `name` is a plain one-level file name, else the reason it is
// not: it must not be empty, be longer than kMaxFileNameLength bytes, hold
// '/', '\\', ':' or control characters, or start with '.' (so no ".", "..",
// hidden files or temporary files).
std::string FileNameProblem(std::string_view name);

}  // namespace engine
