// A FileSystem that does everything through the real one except the one step
// a test chooses to fail, to show what storage leaves behind when a write
// breaks. A failing WriteAndSync first writes half of the bytes, as a full
// disk or a crash would leave them.
#pragma once

#include "platform/storage/file_system.h"

#include <memory>

namespace testing_support {

class FaultyFileSystem final : public engine::FileSystem {
public:
    enum class Step { None, CreateFolders, ReadFile, WriteAndSync, Rename, SyncFolder, RemoveFile };

    explicit FaultyFileSystem(Step failing = Step::None) : _failing(failing) {}

    void SetFailing(Step failing) { _failing = failing; }

    engine::IoResult CreateFolders(const std::filesystem::path& folder) override;
    engine::ReadResult ReadFile(const std::filesystem::path& file) override;
    engine::IoResult WriteAndSync(const std::filesystem::path& file, std::string_view bytes,
                                  engine::FileMode mode) override;
    engine::IoResult Rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override;
    engine::IoResult SyncFolder(const std::filesystem::path& folder) override;
    engine::IoResult RemoveFile(const std::filesystem::path& file) override;

private:
    Step _failing;
    engine::PosixFileSystem _real;
};

}  // namespace testing_support
