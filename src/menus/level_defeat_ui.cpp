/*
 * Writes the lost battle's details and replays the sign's pop. OnEnable handles the pop, while
 * Start branches on the selected level type: a faction level gets both banners and its difficulty,
 * and the other types lose the banners and have the difficulty cleared.
 */
#include "menus/level_defeat_ui.h"

#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "menus/level_screen_parts.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

namespace {

using LevelType = GameManager::LevelType;

void ShowBanner(const engine::Ref<engine::ui::Image>& banner, const std::string& sprite) {
    if (engine::ui::Image* image = banner.Get()) {
        image->SetSprite(std::string_view(sprite));
    }
}

}  // namespace

void LevelDefeatUI::OnEnable() {
    engine::Entity* sign = _rewardSign.Get();
    if (sign == nullptr) {
        return;
    }
    // Pop starts from the current scale and ends at 1, so without this reset a reopened sign would
    // not start small. Here it goes 0.75 to 1.15 to 1, in 0.15 seconds each way.
    level_screen::SetUniformScale(sign, 0.75f);
    sign->SetActive(true);
    _rewardSignPop = level_screen::Pop(*this, *sign, 1.15f, 0.15f);
}

void LevelDefeatUI::Start() {
    if (const LevelData* level = level_screen::SelectedLevel()) {
        level_screen::SetText(_textLevel, level->Name());
    }
    const GameManager* game = GameManager::Instance;
    const LevelType type = level_screen::SelectedLevelType();
    // SelectedLevelType gives None without a game state, so inside this branch game cannot be
    // null.
    if (type == LevelType::FactionLevel) {
        if (game->PlayerFaction != nullptr) {
            ShowBanner(_playerBanner, game->PlayerFaction->UI().BannerDefeat());
        }
        if (const FactionLevelData* level = game->SelectedFactionLevel.FactionLevelData) {
            if (const FactionData* enemy = level->EnemyFaction()) {
                ShowBanner(_enemyBanner, enemy->UI().BannerVictory());
            }
            _difficulty.Show(level->Difficulty(), _textDifficultyIcons.Get(),
                             _textDifficulty.Get());
        }
        return;
    }
    // Arena levels and None also come through here.
    level_screen::SetActive(_playerBanner, false);
    level_screen::SetActive(_enemyBanner, false);
    _difficulty.Clear(_textDifficultyIcons.Get(), _textDifficulty.Get());
    if (type == LevelType::CreativeLevel) {
        _difficulty.ShowCreativeTitle(_textLevel.Get());
        level_screen::SetActive(_goBackCreativeButton, true);
    }
}
