// The main menu's controller: keeps the coin, crystal and star counters
// current, switches between the start menu, the faction map, the army, the
// arena and the star-reward overlay, owns the one popup slot with its blurred
// backdrop, announces what the last battle unlocked, handles the back key
// with tap-again-to-exit, and learns the server date for the daily reward
// button. One per main menu scene, on the scene's root; it does its start
// work every time the scene loads, so each return from a battle re-runs it.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Entity;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

class FactionData;
class PinchableScrollView;
class PopupDailyRewardUI;
class PopupFactionUnlockedUI;
class PopupUnitUnlockedUI;

class GameManagerUI final : public engine::Component {
public:
    // The settings-store key that remembers the pre-register popup was shown.
    static constexpr const char* kPreRegisterShowedKey = "PreRegisterShowedFerrowind";
    // Deployment keys of the two store pages the pre-register button opens.
    static constexpr const char* kPreRegisterAppStoreUrlKey = "preRegisterAppStoreUrl";
    static constexpr const char* kPreRegisterPlayStoreUrlKey = "preRegisterPlayStoreUrl";
    // How long a first back press on the start menu waits for the second.
    static constexpr float kTapAgainToExitSeconds = 1.5f;

    engine::Ref<engine::ui::Text> _specialCurrencyText;
    engine::Ref<engine::ui::Text> _regularCurrencyText;
    engine::Ref<engine::ui::Text> _starText;
    engine::Ref<engine::Entity> _blur;
    engine::Ref<engine::Entity> _startMenuMain;
    engine::Ref<engine::Entity> _startMenuOverlay;
    engine::Ref<engine::Entity> _mapMenuMain;
    engine::Ref<engine::Entity> _mapMenuOverlay;
    engine::Ref<engine::Entity> _upgradeMenuMain;
    engine::Ref<engine::Entity> _upgradeMenuOverlay;
    engine::Ref<engine::Entity> _arenaMenuMain;
    engine::Ref<engine::Entity> _arenaMenuOverlay;
    engine::Ref<engine::Entity> _starRewardOverlay;
    engine::Ref<engine::Entity> _toastExitGame;
    engine::Ref<engine::Entity> _starRewardNotification01;
    engine::Ref<engine::Entity> _starRewardNotification02;
    engine::Ref<engine::Entity> _preRegisterPopup;
    engine::Ref<engine::Entity> _buttonDailyReward;
    engine::Ref<PopupDailyRewardUI> _popupDailyRewardUI;
    engine::Ref<PopupUnitUnlockedUI> _popupUnitUnlockedUI;
    engine::Ref<PopupFactionUnlockedUI> _popupFactionUnlockedUI;
    engine::Ref<engine::Entity> _popupArenaUnlocked;

    // Raised with the server date (UTC) once the connectivity check answers;
    // the daily reward popup takes it as its only clock.
    engine::Event<std::chrono::system_clock::time_point> OnServerDate;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // --- the popup slot -------------------------------------------------
    // Shows the backdrop, activates popup and remembers it as the current
    // one; the map cannot be panned or zoomed under it.
    void EnablePopup(engine::Entity* popup);
    // Hides the backdrop and the current popup, if any, and forgets it.
    void DisablePopup();
    engine::Entity* CurrentPopup() const { return _currentPopup.Get(); }

    // --- buttons ----------------------------------------------------------
    void ButtonSelectFactionClicked(FactionData* faction);
    void ArenaClicked();
    // From the map to the army; back returns to the map.
    void ArmyClicked();
    void CreativeClicked();
    void SocialMediaClicked(std::string_view name);
    void ButtonOpenURL(std::string_view url);
    void ButtonPreRegister();
    void ChangeLanguageClicked(const std::string& id);
    // The on-screen back arrow: whatever the back key would do now.
    void BackButtonClicked() { HandleBack(); }

    // --- start-up checks --------------------------------------------------
    void CheckForFactionUnlocked();
    void CheckForUnitUnlocked();
    void CheckForArenaUnlocked();
    void UpdateStarRewardNotification();
    void CheckForPreRegisterShowed();
    void CheckInternetConnectionCallback(const std::string& response, bool success);
    // Makes the blur transparent and shows it for a moment; nothing starts it.
    engine::Routine FixBlur();

    // Which screen is up, for scripts and reports: "start", "map", "army",
    // "arena" or "starRewards" (the overlay wins over the screen under it);
    // screens are looked at in the back key's order, and "" when none of
    // their overlays is shown.
    std::string_view ScreenName() const;
    // The server date the connectivity check brought, once it answered.
    std::optional<std::chrono::system_clock::time_point> CurrentDate() const {
        return _currentDate;
    }
    bool TapAgainToExit() const { return _tapAgainToExit; }

private:
    void WriteCounters();
    void ShowScreen(engine::Entity* main, engine::Entity* overlay, bool shown);
    // True when the star total went from below `threshold` to at least it in
    // the battle the player just came back from.
    bool CrossedInLastBattle(int threshold) const;
    void HandleBack();
    engine::Routine TapAgainRoutine();

    engine::Ref<PinchableScrollView> _pinchableScrollView;
    engine::Ref<engine::Entity> _currentPopup;
    bool _tapAgainToExit = false;
    std::optional<std::chrono::system_clock::time_point> _currentDate;
    engine::Subscription _specialCurrencyChanged;
    engine::Subscription _regularCurrencyChanged;
    engine::Subscription _starRewardClaimed;
};
