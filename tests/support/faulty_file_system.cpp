/*
 * Each call compares the chosen step with its own and either returns a failure or hands its
 * arguments unchanged to the real file system. A failed rename or removal therefore leaves the
 * disk as it was, while a failed write has already changed it.
 */
#include "support/faulty_file_system.h"

namespace testing_support {

namespace {

engine::IoResult Injected() {
    return engine::IoResult::Failure("injected failure");
}

}  // namespace

engine::IoResult FaultyFileSystem::CreateFolders(const std::filesystem::path& folder) {
    return _failing == Step::CreateFolders ? Injected() : _real.CreateFolders(folder);
}

engine::ReadResult FaultyFileSystem::ReadFile(const std::filesystem::path& file) {
    return _failing == Step::ReadFile ? engine::ReadResult::Failure("injected failure")
                                      : _real.ReadFile(file);
}

engine::IoResult FaultyFileSystem::WriteAndSync(const std::filesystem::path& file,
                                                std::string_view bytes, engine::FileMode mode) {
    if (_failing == Step::WriteAndSync) {
        // Half is rounded down: 5 bytes leave 2, and a single byte leaves an empty write. The
        // result of this partial write is dropped, since the caller is told of the injected
        // failure either way.
        _real.WriteAndSync(file, bytes.substr(0, bytes.size() / 2), mode);
        return Injected();
    }
    return _real.WriteAndSync(file, bytes, mode);
}

engine::IoResult FaultyFileSystem::Rename(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    return _failing == Step::Rename ? Injected() : _real.Rename(from, to);
}

engine::IoResult FaultyFileSystem::SyncFolder(const std::filesystem::path& folder) {
    return _failing == Step::SyncFolder ? Injected() : _real.SyncFolder(folder);
}

engine::IoResult FaultyFileSystem::RemoveFile(const std::filesystem::path& file) {
    return _failing == Step::RemoveFile ? Injected() : _real.RemoveFile(file);
}

}  // namespace testing_support
