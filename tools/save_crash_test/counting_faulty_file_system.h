// A FileSystem over the real one that counts the steps a save is made of
// (each write-and-fsync, rename and folder fsync) and fails the Nth of them
// as a full disk, a failing fsync or a refused rename would: a failing write
// leaves half its bytes, as a torn write does. Reads never fail, so what a
// failure left behind can be read back. For save-crash-test's I/O-error runs.
#pragma once

#include "platform/storage/file_system.h"

#include <cstdint>

class CountingFaultyFileSystem final : public engine::FileSystem {
public:
    // failAt: the step number (from 1) that fails; 0 fails none.
    explicit CountingFaultyFileSystem(std::int64_t failAt) : _failAt(failAt) {}

    engine::IoResult CreateFolders(const std::filesystem::path& folder) override;
    engine::ReadResult ReadFile(const std::filesystem::path& file) override;
    engine::IoResult WriteAndSync(const std::filesystem::path& file, std::string_view bytes,
                                  engine::FileMode mode) override;
    engine::IoResult AppendAndSync(const std::filesystem::path& file, std::string_view bytes,
                                   engine::FileMode mode) override;
    engine::IoResult Rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override;
    engine::IoResult SyncFolder(const std::filesystem::path& folder) override;
    engine::IoResult RemoveFile(const std::filesystem::path& file) override;

    std::int64_t Steps() const { return _steps; }
    bool Failed() const { return _failed; }

private:
    // Counts one step; true when this is the one to fail.
    bool NextFails();

    std::int64_t _failAt;
    std::int64_t _steps = 0;
    bool _failed = false;
    engine::PosixFileSystem _real;
};
