/*
 * Gives access to files directly inside one folder, by plain name. Each operation first turns the
 * name into a path through Resolve, which refuses bad names before the disk is touched, and then
 * works through the shared file system object. Operations that add, replace or remove a name also
 * sync the folder, because syncing a file's contents doesn't make its directory entry durable.
 */
#include "platform/storage/data_folder.h"

#include "platform/core/assert.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

// Creates the folder if needed; an empty path or a failed creation gives no folder and an error
// text.
DataFolderOpenResult DataFolder::Open(std::filesystem::path root,
                                      std::shared_ptr<FileSystem> fileSystem) {
    GAME_ASSERT(fileSystem != nullptr, "a data folder needs a file system");
    if (root.empty()) {
        return {std::nullopt, "no data folder given"};
    }
    IoResult created = fileSystem->CreateFolders(root);
    if (!created.ok) {
        return {std::nullopt, std::move(created.error)};
    }
    return {DataFolder(std::move(root), std::move(fileSystem)), {}};
}

ResolvedPath DataFolder::Resolve(std::string_view name) const {
    const std::string problem = FileNameProblem(name);
    if (!problem.empty()) {
        return {false, {}, fmt::format("refused file name '{}': {}", name, problem)};
    }
    return {true, _root / std::string(name), {}};
}

ReadResult DataFolder::Read(std::string_view name) const {
    ResolvedPath file = Resolve(name);
    if (!file.ok) {
        return ReadResult::Failure(std::move(file.error));
    }
    return _fileSystem->ReadFile(file.path);
}

IoResult DataFolder::Write(std::string_view name, std::string_view bytes, FileMode mode) const {
    ResolvedPath file = Resolve(name);
    if (!file.ok) {
        return IoResult::Failure(std::move(file.error));
    }
    // The new bytes go to a hidden neighbour, such as .save.json.tmp for save.json, and are synced
    // before the rename puts them in place. A crash midway leaves the old file whole. Being in the
    // same folder keeps the rename within one file system.
    const std::filesystem::path temporary = _root / fmt::format(".{}.tmp", name);

    IoResult step = _fileSystem->WriteAndSync(temporary, bytes, mode);
    if (!step.ok) {
        _fileSystem->RemoveFile(temporary);
        return step;
    }
    step = _fileSystem->Rename(temporary, file.path);
    if (!step.ok) {
        _fileSystem->RemoveFile(temporary);
        return step;
    }
    step = _fileSystem->SyncFolder(_root);
    // At this point the new contents are already in place, so this failure doesn't mean the old
    // file is still there.
    if (!step.ok) {
        return IoResult::Failure(
            fmt::format("'{}' is written but may not survive a crash: {}", name, step.error));
    }
    return IoResult::Success();
}

IoResult DataFolder::Append(std::string_view name, std::string_view bytes, FileMode mode) const {
    ResolvedPath file = Resolve(name);
    if (!file.ok) {
        return IoResult::Failure(std::move(file.error));
    }
    // Must be asked before the append, which creates a missing file. An existing file needs no
    // folder sync.
    const bool created = !std::filesystem::exists(file.path);
    IoResult step = _fileSystem->AppendAndSync(file.path, bytes, mode);
    if (!step.ok || !created) {
        return step;
    }
    return _fileSystem->SyncFolder(_root);  // the new file's entry must survive a crash too
}

IoResult DataFolder::Remove(std::string_view name) const {
    ResolvedPath file = Resolve(name);
    if (!file.ok) {
        return IoResult::Failure(std::move(file.error));
    }
    IoResult step = _fileSystem->RemoveFile(file.path);
    if (!step.ok) {
        return step;
    }
    return _fileSystem->SyncFolder(_root);
}

// Both names are checked before anything moves.
IoResult DataFolder::Rename(std::string_view from, std::string_view to) const {
    ResolvedPath source = Resolve(from);
    if (!source.ok) {
        return IoResult::Failure(std::move(source.error));
    }
    ResolvedPath target = Resolve(to);
    if (!target.ok) {
        return IoResult::Failure(std::move(target.error));
    }
    IoResult step = _fileSystem->Rename(source.path, target.path);
    if (!step.ok) {
        return step;
    }
    return _fileSystem->SyncFolder(_root);
}

// A folder that can't be opened gives an empty list. Names the other methods would refuse are left
// out, and sorting makes the order independent of the disk.
std::vector<std::string> DataFolder::List(std::string_view prefix) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && FileNameProblem(name).empty()) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
