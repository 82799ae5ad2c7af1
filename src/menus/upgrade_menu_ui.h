// The army screen: the units of the player's faction in slots, the one
// selected on a statistics panel (locked units on their own panel with the
// stars that unlock them), and buying or upgrading it with coins. A buy or
// upgrade takes the coins first, then the unit record saves and reports it;
// a purchase the player cannot pay changes nothing and says how many coins
// are missing. Opens on the faction's first unit every time it is shown.
// Lives on the army screen's entity; the hub shows and hides it.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "presentation/audio_manager.h"

#include <functional>
#include <vector>

namespace engine {
class Entity;
namespace ui {
class Image;
class Text;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class FactionData;
class GameManagerUI;
class LocalizedText;
class SpriteAnimationUnitUpgradeMenu;
class ToastUI;
class UnitData;
class UnitStatsLockedUI;
class UnitStatsUnlockedUI;

class UpgradeMenuUI final : public engine::Component {
public:
    static constexpr engine::Color kLockedButtonColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color kLockedIconColor{0.55f, 0.55f, 0.55f, 1.0f};
    // The name of the sign whose tap toggles the unit's description.
    static constexpr const char* kUnitNameSign = "Unit Name Sign";
    static constexpr float kDescriptionScale = 1.4f;
    static constexpr float kDescriptionSeconds = 0.1f;

    // One per faction; index = faction ID - 1.
    std::vector<engine::Ref<engine::Entity>> _terrainBackgrounds;
    engine::Ref<SpriteAnimationUnitUpgradeMenu> _spriteAnimationUnitUpgradeMenu;
    // Per slot, index = the unit's index in its faction.
    std::vector<engine::Ref<engine::ui::Image>> _imageSelectUnitButtons;
    std::vector<engine::Ref<engine::ui::Image>> _imageUnits;
    std::vector<engine::Ref<engine::ui::Image>> _imageIcons;
    std::vector<engine::Ref<engine::ui::Text>> _textCurrentLevelUnits;
    const engine::ui::UiSprite* _spriteUnitUnselected = nullptr;
    const engine::ui::UiSprite* _spriteUnitSelected = nullptr;
    const engine::ui::UiSprite* _spriteUpgradableUnit = nullptr;
    const engine::ui::UiSprite* _spriteUnlockedUnit = nullptr;
    engine::Ref<UnitStatsUnlockedUI> _unitStatsUnlockedUI;
    engine::Ref<UnitStatsLockedUI> _unitStatsLockedUI;
    engine::Ref<engine::Entity> _popupUnitInfo;
    engine::Ref<LocalizedText> _popupUnitInfoLocalizeString;
    engine::Ref<engine::Entity> _buttonBuyUpgradeUnit;
    AudioManager::SoundUI::Sound _soundSuccess = AudioManager::SoundUI::Sound::Positive;
    AudioManager::SoundUI::Sound _soundFailure = AudioManager::SoundUI::Sound::Failure;
    // Says how many coins a refused purchase lacks, until the shop offers them.
    engine::Ref<ToastUI> _toastNotEnoughCurrency;
    // Called with the faction before its slots are built, so its portrait
    // art can be drawn the first time it is needed; may be empty.
    std::function<void(const FactionData&)> _prepareFactionArt;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void ButtonSelectUnitClicked(int index);
    void ButtonBuyUpgradeClicked();
    void ButtonUnitInfoClicked();
    void SetupSelectUnitButtons();
    void SetUnitsUpgradeAndBuyIcons();

    const FactionData* PlayerFaction() const { return _playerFaction; }
    int CurrentSelectedUnitIndex() const { return _currentSelectedUnitIndex; }
    // The coins the last refused purchase lacked; 0 before any.
    int LastMissingAmount() const { return _lastMissingAmount; }

private:
    UnitData* UnitAt(int index) const;
    void SetSlotLook(int index, bool selected);
    void Refuse(int price);

    FactionData* _playerFaction = nullptr;
    int _currentSelectedUnitIndex = 0;
    int _lastMissingAmount = 0;
    engine::Ref<GameManagerUI> _gameManagerUI;
    engine::Subscription _regularCurrencyChanged;
    engine::Tween _descriptionTween;
};
