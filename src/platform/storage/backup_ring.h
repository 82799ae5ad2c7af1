// The last few good copies of one document in the data folder, newest
// first: "<base>.backup1" (newest) to "<base>.backup<count>". Pushing a copy
// moves the older ones down one place by renames and writes the new one
// atomically, so a crash at any point leaves every backup whole (at worst
// one place is briefly empty). Cheap to copy; calls block on I/O.
#pragma once

#include "platform/storage/data_folder.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BackupRing final {
public:
    static constexpr int kDefaultCount = 3;

    BackupRing(DataFolder folder, std::string baseName, int count = kDefaultCount);

    // Makes `text` the newest backup; the oldest drops out.
    IoResult Push(std::string_view text) const;

    struct Copy {
        std::string name;
        std::string text;
    };
    // The backups that read, newest first (empty ones left out).
    std::vector<Copy> NewestFirst() const;

    // "<base>.backup<place>", place 1 to count.
    std::string FileName(int place) const;
    int Count() const { return _count; }

private:
    DataFolder _folder;
    std::string _baseName;
    int _count;
};

}  // namespace engine
