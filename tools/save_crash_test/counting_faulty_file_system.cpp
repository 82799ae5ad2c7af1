/*
 * Passes each call on to the real file system, with NextFails asked first in those that count as a
 * step. The counter is shared by writes, appends, renames and folder syncs, so a step number means
 * a position in the whole sequence of calls.
 */
#include "counting_faulty_file_system.h"

// The count starts at 1, so a _failAt of 0 never matches. Only one step fails: the counter moves
// past it and later calls work again.
bool CountingFaultyFileSystem::NextFails() {
    ++_steps;
    if (_steps == _failAt) {
        _failed = true;
        return true;
    }
    return false;
}

engine::IoResult CountingFaultyFileSystem::CreateFolders(const std::filesystem::path& folder) {
    // Not counted, like RemoveFile, so calls to either do not shift the number of the step that
    // fails.
    return _real.CreateFolders(folder);
}

engine::ReadResult CountingFaultyFileSystem::ReadFile(const std::filesystem::path& file) {
    return _real.ReadFile(file);
}

engine::IoResult CountingFaultyFileSystem::WriteAndSync(const std::filesystem::path& file,
                                                        std::string_view bytes,
                                                        engine::FileMode mode) {
    if (NextFails()) {
        // Of 101 bytes, 50 reach the file. The result of this partial write is dropped, because
        // the caller is told of a failure in any case.
        _real.WriteAndSync(file, bytes.substr(0, bytes.size() / 2), mode);
        return engine::IoResult::Failure("cannot write '" + file.string() +
                                         "': No space left on device (injected)");
    }
    return _real.WriteAndSync(file, bytes, mode);
}

engine::IoResult CountingFaultyFileSystem::AppendAndSync(const std::filesystem::path& file,
                                                         std::string_view bytes,
                                                         engine::FileMode mode) {
    if (NextFails()) {
        // Unlike a failed write, a failed append leaves the file untouched.
        return engine::IoResult::Failure("cannot append to '" + file.string() +
                                         "': Input/output error (injected)");
    }
    return _real.AppendAndSync(file, bytes, mode);
}

engine::IoResult CountingFaultyFileSystem::Rename(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    if (NextFails()) {
        // The real rename is not attempted, so both paths stay as they were.
        return engine::IoResult::Failure("cannot rename '" + from.string() +
                                         "': Read-only file system (injected)");
    }
    return _real.Rename(from, to);
}

engine::IoResult CountingFaultyFileSystem::SyncFolder(const std::filesystem::path& folder) {
    if (NextFails()) {
        return engine::IoResult::Failure("cannot fsync '" + folder.string() +
                                         "': Input/output error (injected)");
    }
    return _real.SyncFolder(folder);
}

engine::IoResult CountingFaultyFileSystem::RemoveFile(const std::filesystem::path& file) {
    return _real.RemoveFile(file);
}
