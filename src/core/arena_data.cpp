/*
 * Maps ladder-wide level numbers onto chapters and applies the player's stars and saved level to
 * the arena record.
 */
#include "core/arena_data.h"

#include "core/arena_chapter_data.h"
#include "core/game_manager.h"

int ArenaData::MaxLevel() const {
    return ArenaChapterData::kLevelsPerChapter * static_cast<int>(_chapters.size());
}

ArenaLevelData* ArenaData::LevelAt(int levelNumber) const {
    if (levelNumber < 1 || levelNumber > MaxLevel()) {
        return nullptr;
    }
    const int index = levelNumber - 1;
    // Level 23 has index 22, so it is position 2 of chapter index 2.
    const auto& levels = _chapters[index / ArenaChapterData::kLevelsPerChapter]->Levels();
    const auto position = static_cast<std::size_t>(index % ArenaChapterData::kLevelsPerChapter);
    // A chapter with fewer than ten levels gives null instead of a read past its end.
    return position < levels.size() ? levels[position] : nullptr;
}

void ArenaData::Populate(int levelReached) {
    if (ShouldBeUnlocked()) {
        _unlocked = true;
    }
    LevelReached = levelReached;
}

bool ArenaData::ShouldBeUnlocked() const {
    return GameManager::TotalStars() >= _starsToUnlock;
}
