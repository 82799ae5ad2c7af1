// One unit type: its designer statistics per level, prices and looks, plus the
// player's progress on it (status and level). Owned by the content catalogue;
// factions, arena decks and spawn configurations point to it.
#pragma once

#include "core/auto_resetting_asset.h"
#include "core/localized_string_reference.h"
#include "platform/math/vec.h"

#include <cstdint>
#include <string>
#include <vector>

class UnitData final : public AutoResettingAsset {
public:
    enum class UnitStatus : std::int32_t { Locked = 0, Unlocked = 1, Owned = 2 };

    struct UnitFreezeEffect {
        std::string _unitFrozenSprite;
        std::string _explosionTemplate;
        engine::Vec2 _explosionOffset;

        const std::string& UnitFrozenSprite() const { return _unitFrozenSprite; }
        const std::string& ExplosionTemplate() const { return _explosionTemplate; }
        engine::Vec2 ExplosionOffset() const { return _explosionOffset; }
    };

    struct UnitUI {
        std::string _icon;
        std::vector<std::string> _attackAnimationSprites;
        float _attackAnimationLength = 0.0f;
        std::vector<std::string> _idleAnimationSprites;
        float _idleAnimationLength = 0.0f;

        const std::string& Icon() const { return _icon; }
        const std::vector<std::string>& AttackAnimationSprites() const {
            return _attackAnimationSprites;
        }
        float AttackAnimationLength() const { return _attackAnimationLength; }
        const std::vector<std::string>& IdleAnimationSprites() const {
            return _idleAnimationSprites;
        }
        float IdleAnimationLength() const { return _idleAnimationLength; }
    };

    static constexpr int kDefaultMaxLevel = 10;

    UnitStatus Status = UnitStatus::Locked;
    int MaxLevel = kDefaultMaxLevel;
    int Level = 1;

    const std::string& Template() const { return _template; }
    const std::string& Name() const { return _name; }
    const LocalizedStringReference& LocalizedName() const { return _localizedName; }
    const std::string& Description() const { return _description; }
    const LocalizedStringReference& LocalizedDescription() const { return _localizedDescription; }
    int StarsToUnlock() const { return _starsToUnlock; }
    int PurchasePrice() const { return _purchasePrice; }
    float CooldownTime() const { return _cooldownTime; }
    const std::vector<float>& HealthDB() const { return _healthDB; }
    const std::vector<float>& DamageDB() const { return _damageDB; }
    const std::vector<float>& SpeedDB() const { return _speedDB; }
    const std::vector<float>& AttackDistanceDB() const { return _attackDistanceDB; }
    const std::vector<int>& UpgradePriceDB() const { return _upgradePrices; }
    const UnitFreezeEffect& FreezeEffect() const { return _freezeEffect; }
    const UnitUI& UI() const { return _ui; }

    // Applies saved progress: a level outside 1..MaxLevel becomes 1; the
    // status is taken as given.
    void Populate(int currentLevel, UnitStatus currentStatus);
    bool ShouldBeUnlocked() const;
    void Unlock();
    // Raises the level by one and saves; false at MaxLevel. The caller has
    // already paid UpgradePriceDB()[Level - 1].
    bool Upgrade();
    // Marks the unit owned and saves. The caller has already paid PurchasePrice().
    void Buy();

private:
    friend class CatalogueLoader;

    std::string _template;
    std::string _name;
    LocalizedStringReference _localizedName;
    std::string _description;
    LocalizedStringReference _localizedDescription;
    int _starsToUnlock = 0;
    int _purchasePrice = 0;
    float _cooldownTime = 0.0f;
    // Kept in the record for the creative setup; no behaviour reads it.
    float _creativeCooldownTimeMultiplier = 1.0f;
    std::vector<float> _healthDB = std::vector<float>(kDefaultMaxLevel);
    std::vector<float> _damageDB = std::vector<float>(kDefaultMaxLevel);
    std::vector<float> _speedDB = std::vector<float>(kDefaultMaxLevel);
    std::vector<float> _attackDistanceDB = std::vector<float>(kDefaultMaxLevel);
    std::vector<int> _upgradePrices = std::vector<int>(kDefaultMaxLevel - 1);
    UnitFreezeEffect _freezeEffect;
    UnitUI _ui;
};
