// Values shared by several subsystems: the creative drag bounds, the inline
// sprite tags that put icons into texts, and the settings-store keys.
#pragma once

struct Constants final {
    static constexpr float MinLevelBoundaryY = -5.95f;
    static constexpr float MaxLevelBoundaryY = 2.25f;

    static constexpr const char* SkullDifficultyFilledEmoticonName =
        "<sprite name=\"skullDifficultyFilled\">";
    static constexpr const char* SkullDifficultyUnfilledEmoticonName =
        "<sprite name=\"skullDifficultyUnfilled\">";
    static constexpr const char* StarFilledEmoticonName = "<sprite name=\"starFilled\">";
    static constexpr const char* SpecialCurrencyEmoticonName = "<sprite name=\"specialCurrency\">";
    static constexpr const char* StarUnfilledEmoticonName = "<sprite name=\"starUnfilled\">";
    static constexpr const char* RegularCurrencyEmoticonName = "<sprite name=\"regularCurrency\">";
    static constexpr const char* WatchAdEmoticonName = "<sprite name=\"watchAd\">";

    static constexpr const char* SoundEnabled = "SoundEnabled";
    static constexpr const char* AnalyticsEnabled = "AnalyticsEnabled";
    static constexpr const char* TutorialCompleted = "TutorialCompleted";
    static constexpr const char* VibrationEnabled = "VibrationEnabled";
    // The battle speed the player chose last, 1 or 2.
    static constexpr const char* BattleSpeed = "BattleSpeed";
    // Declared with the other keys; nothing reads or writes it.
    static constexpr const char* LevelStartBoostAdIndex = "LevelStartBoostAdIndex";
};
