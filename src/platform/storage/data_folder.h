// The game's persistent data folder (saves, settings, service files): SDL's
// preferences folder or --data-dir, a temporary folder in tests. Hands out
// files by plain name only, so nothing can reach outside it, and writes them
// atomically: a crash mid-write leaves the old file or the new one, never a
// torn one. Cheap to copy (a path and a shared FileSystem); calls block on I/O.
#pragma once

#include "platform/storage/file_system.h"
#include "platform/storage/io_result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DataFolderOpenResult;

struct ResolvedPath {
    bool ok = false;
    std::filesystem::path path;  // inside the data folder, when ok
    std::string error;
};

class DataFolder final {
public:
    // Uses `root` as the data folder, creating it and its parents if missing.
    static DataFolderOpenResult Open(std::filesystem::path root,
                                     std::shared_ptr<FileSystem> fileSystem = DefaultFileSystem());

    const std::filesystem::path& Root() const { return _root; }

    // The path of file `name` in the folder. Only plain one-level names are
    // accepted (FileNameProblem), so nothing resolves outside the folder or
    // onto a temporary file; anything else is refused with the reason.
    ResolvedPath Resolve(std::string_view name) const;

    ReadResult Read(std::string_view name) const;

    // Writes to ".<name>.tmp" (write all, fsync), renames it over `name`, then
    // fsyncs the folder. A failure before the rename removes the temporary
    // file and leaves the old file as it was; a failure of the last fsync is
    // reported although the new file is already in place, because it might
    // not survive a crash.
    IoResult Write(std::string_view name, std::string_view bytes,
                   FileMode mode = FileMode::Shared) const;

    // Adds bytes at the end of `name`, creating it; for logs that only grow.
    // Not atomic like Write: a crash may cut the last append short.
    IoResult Append(std::string_view name, std::string_view bytes,
                    FileMode mode = FileMode::Shared) const;

    // Removes `name`; removing a file that is not there succeeds.
    IoResult Remove(std::string_view name) const;

    // Puts file `from` in place of `to` in one step, then fsyncs the folder.
    IoResult Rename(std::string_view from, std::string_view to) const;

    // The plain names of the folder's files that start with `prefix`, sorted.
    std::vector<std::string> List(std::string_view prefix) const;

private:
    DataFolder(std::filesystem::path root, std::shared_ptr<FileSystem> fileSystem)
        : _root(std::move(root)), _fileSystem(std::move(fileSystem)) {}

    std::filesystem::path _root;
    std::shared_ptr<FileSystem> _fileSystem;
};

struct DataFolderOpenResult {
    std::optional<DataFolder> folder;  // set when the folder is there and usable
    std::string error;
};

}  // namespace engine
