/*
 * Works out what the arena screen shows from LevelReached: the chapter, each dot's shield and,
 * against MaxLevel, whether the ladder is finished. OnEnable finds the chapter index first,
 * because the background, the dots and the chapter line depend on it. Most texts are written once
 * per activation, while the chapter line stays bound to the localization service until OnDisable.
 */
#include "menus/arena_menu_ui.h"

#include "core/arena_chapter_data.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "menus/arena_level_dot_ui.h"
#include "menus/level_screen_parts.h"
#include "platform/core/log.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

void ArenaMenuUI::OnEnable() {
    if (_arenaData == nullptr || _arenaData->Chapters().empty()) {
        engine::Log().error("Arena menu: no arena chapters to show");
        return;
    }
    const ArenaData& arena = *_arenaData;
    _currentChapterIndex = CalculateCurrentChapterIndex();
    const ArenaChapterData& chapter =
        *arena.Chapters()[static_cast<std::size_t>(_currentChapterIndex)];
    if (engine::ui::Image* background = _arenaBackground.Get()) {
        background->SetSprite(std::string_view(chapter.Background()));
    }
    level_screen::SetText(_arenaName, chapter.Name());

    // Levels count from 1 across all chapters, so with ten per chapter, index 2 starts at 2 * 10 +
    // 1 = 21. If LevelReached is 23, dots 21 and 22 are completed, 23 is reached and the rest are
    // not completed.
    const int firstLevel = _currentChapterIndex * ArenaChapterData::kLevelsPerChapter + 1;
    for (std::size_t k = 0; k < _arenaLevelDots.size(); ++k) {
        ArenaLevelDotUI* dot = _arenaLevelDots[k].Get();
        if (dot == nullptr) {
            continue;
        }
        const int level = firstLevel + static_cast<int>(k);
        const engine::ui::UiSprite* shield = level < arena.LevelReached    ? _completed
                                             : level == arena.LevelReached ? _reached
                                                                           : _notCompleted;
        dot->Setup(shield, level);
    }
    SetChapterLocalizedText();

    engine::ui::Button* play = _playButton.Get();
    engine::ui::Graphic* playImage = play != nullptr ? play->TargetGraphic() : nullptr;
    // Taken only once: after a finished ladder the button wears the finished tint, and reading it
    // again would make that the default.
    if (playImage != nullptr && !_playColorTaken) {
        _playDefaultColor = playImage->GetColor();
        _playColorTaken = true;
    }
    const engine::ui::Text* reward = _textFinalChapterLevelRegularCurrencyReward.Get();
    engine::Entity* rewardRow = reward != nullptr ? reward->GetEntity().Parent() : nullptr;
    // Winning the last level takes LevelReached past MaxLevel: with 30 levels, 31 means finished,
    // and every dot of the last chapter shows as completed.
    const bool finished = arena.LevelReached > arena.MaxLevel();
    level_screen::SetActive(rewardRow, !finished);
    level_screen::SetActive(_ladderComplete, finished);
    if (play != nullptr) {
        play->SetInteractable(!finished);
    }
    if (playImage != nullptr) {
        playImage->SetColor(finished ? kFinishedPlayColor : _playDefaultColor);
    }
    // The reward row is hidden by now, so its text needs no update.
    if (finished) {
        level_screen::SetText(_textLevelReached, "MAX");
        return;
    }
    level_screen::SetText(_textLevelReached, "Level " + std::to_string(arena.LevelReached));
    const auto& levels = chapter.Levels();
    // The row shows the reward of the chapter's last level, not of the level to play next.
    if (!levels.empty() && levels.back() != nullptr) {
        level_screen::SetText(
            _textFinalChapterLevelRegularCurrencyReward,
            std::to_string(levels.back()->RegularCurrencyReward()) + kRegularCurrencyIcon);
    }
}

void ArenaMenuUI::OnDisable() {
    _chapterChanged.Reset();
}

int ArenaMenuUI::CalculateCurrentChapterIndex() const {
    if (_arenaData == nullptr || _arenaData->Chapters().empty()) {
        return 0;
    }
    int n = _arenaData->LevelReached;
    // Without the clamp, level 31 of 30 would give index 3, one past the last of three chapters.
    // Clamped to 30 it gives (30 + 9) / 10 - 1 = 2, while 10 gives 0 and 11 gives 1.
    if (n > _arenaData->MaxLevel()) {
        n = _arenaData->MaxLevel();
    }
    // ceil(n / 10) - 1; a level below 1 reads as the first chapter.
    const int index =
        (n + ArenaChapterData::kLevelsPerChapter - 1) / ArenaChapterData::kLevelsPerChapter - 1;
    // Level 0 comes out as 9 / 10 - 1 = -1, which cannot index the chapters.
    return index < 0 ? 0 : index;
}

void ArenaMenuUI::SetChapterLocalizedText() {
    // Ends the old binding before the string it was made from is replaced.
    _chapterChanged.Reset();
    _localizedStringChapter =
        engine::LocalizedString("Arena", "chapter", {{"currentChapter", _currentChapterIndex + 1}});
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr) {
        engine::Log().error("Arena menu: no string tables for the chapter line");
        return;
    }
    // The callback keeps its own Ref to the text and looks it up on each call, so it does not
    // depend on this component and skips the write when the text is gone.
    _chapterChanged = _localizedStringChapter.Bind(
        *localization, [text = _textChapterReached](const std::string& value) {
            if (engine::ui::Text* t = text.Get()) {
                t->SetText(value);
            }
        });
}
