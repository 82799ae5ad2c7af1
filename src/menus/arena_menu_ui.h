// The arena screen: the current chapter's background, name and number, one
// dot per level of the chapter (won, next, ahead), the level to play next
// and the coins its final level pays. Once the last level of the last
// chapter is won the ladder is complete: the screen says so, shows "MAX"
// and cannot start a level. Reads the arena on every activation.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/localized_string.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <vector>

namespace engine {
class Entity;
namespace ui {
class Button;
class Image;
class Text;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class ArenaData;
class ArenaLevelDotUI;

class ArenaMenuUI final : public engine::Component {
public:
    // The play button's tint once nothing is left to play, (150, 141, 141)/255.
    static constexpr engine::Color kFinishedPlayColor{0.5882353f, 0.5529412f, 0.5529412f, 1.0f};
    static constexpr const char* kRegularCurrencyIcon = "<sprite name=\"regularCurrency\">";

    engine::Ref<engine::ui::Image> _arenaBackground;
    engine::Ref<engine::ui::Text> _arenaName;
    std::vector<engine::Ref<ArenaLevelDotUI>> _arenaLevelDots;
    const engine::ui::UiSprite* _completed = nullptr;
    const engine::ui::UiSprite* _reached = nullptr;
    const engine::ui::UiSprite* _notCompleted = nullptr;
    engine::Ref<engine::ui::Button> _playButton;
    engine::Ref<engine::ui::Text> _textLevelReached;
    engine::Ref<engine::ui::Text> _textChapterReached;
    // Its parent entity is the final-reward row.
    engine::Ref<engine::ui::Text> _textFinalChapterLevelRegularCurrencyReward;
    // Shown instead of the final reward once the ladder is complete.
    engine::Ref<engine::Entity> _ladderComplete;
    ArenaData* _arenaData = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    // The 0-based chapter of the level to play next; the last chapter once
    // the ladder is complete.
    int CalculateCurrentChapterIndex() const;
    void SetChapterLocalizedText();
    int CurrentChapterIndex() const { return _currentChapterIndex; }

private:
    int _currentChapterIndex = 0;
    engine::LocalizedString _localizedStringChapter;
    engine::Subscription _chapterChanged;
    engine::Color _playDefaultColor = engine::Color::White();
    bool _playColorTaken = false;
};
