// A FileSystem that does everything through the real one except the one step
// a test chooses to fail, to show what storage leaves behind when a write
// breaks. A failing WriteAndSync first writes half of the bytes, as a full
// disk or a crash would leave them.
#pragma once

#include "platform/storage/file_system.h"

#include <memory>
#include <ostream>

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

// The step's name in test listings.
inline void PrintTo(FaultyFileSystem::Step step, std::ostream* os) {
    using Step = FaultyFileSystem::Step;
    switch (step) {
        case Step::None:
            *os << "None";
            return;
        case Step::CreateFolders:
            *os << "CreateFolders";
            return;
        case Step::ReadFile:
            *os << "ReadFile";
            return;
        case Step::WriteAndSync:
            *os << "WriteAndSync";
            return;
        case Step::Rename:
            *os << "Rename";
            return;
        case Step::SyncFolder:
            *os << "SyncFolder";
            return;
        case Step::RemoveFile:
            *os << "RemoveFile";
            return;
    }
    *os << "Step " << static_cast<int>(step);
}

}  // namespace testing_support
