/*
 * Keeps numbered copies of a document by shifting files one place with renames and then writing
 * the newest to place 1; reading walks the same places upward.
 */
#include "platform/storage/backup_ring.h"

#include "platform/core/assert.h"

#include <fmt/format.h>

#include <utility>

namespace engine {

BackupRing::BackupRing(DataFolder folder, std::string baseName, int count)
    : _folder(std::move(folder)), _baseName(std::move(baseName)), _count(count) {
    GAME_ASSERT(_count >= 1, "a backup ring keeps at least one copy");
}

std::string BackupRing::FileName(int place) const {
    return fmt::format("{}.backup{}", _baseName, place);
}

// Goes from the oldest place down so no copy is overwritten before it has moved: with three
// places, 2 becomes 3, then 1 becomes 2. A failed move stops before the new text could replace
// place 1.
IoResult BackupRing::Push(std::string_view text) const {
    for (int place = _count - 1; place >= 1; --place) {
        const std::string from = FileName(place);
        const ReadResult there = _folder.Read(from);
        if (there.missing) {
            continue;
        }
        if (IoResult moved = _folder.Rename(from, FileName(place + 1)); !moved.ok) {
            return moved;
        }
    }
    return _folder.Write(FileName(1), text);
}

std::vector<BackupRing::Copy> BackupRing::NewestFirst() const {
    std::vector<Copy> copies;
    for (int place = 1; place <= _count; ++place) {
        ReadResult read = _folder.Read(FileName(place));
        if (read.ok && !read.text.empty()) {
            copies.push_back({FileName(place), std::move(read.text)});
        }
    }
    return copies;
}

}  // namespace engine
