/*
 * Runs the main menu: it moves between the start, map, arena and army screens, opens popups over
 * them and handles the back key. Start subscribes to the game manager's currency and reward
 * events, picks the first screen from where the player came from, and then checks what the last
 * battle unlocked. Popups go through EnablePopup and DisablePopup, which share _currentPopup, the
 * blur and the map's scroll view. HandleBack reads that same state and undoes one step per press.
 * A server date fetched in the background decides whether the daily reward button shows.
 */
#include "menus/game_manager_ui.h"

#include "analytics/analytics_manager.h"
#include "core/arena_data.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "menus/level_screen_parts.h"
#include "menus/pinchable_scroll_view.h"
#include "menus/popup_faction_unlocked_ui.h"
#include "menus/popup_unit_unlocked_ui.h"
#include "monetisation/popup_dont_close_android_button.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/net/http_date.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/deployment_config.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/graphic.h"
#include "presentation/toast_ui.h"
#include "presentation/utility_extensions.h"

#include <string>

namespace {

using Sound = AudioManager::SoundUI::Sound;

// Asks for the state in the hierarchy, so an entity that is on under a switched-off parent counts
// as hidden. One that is not wired counts as hidden too.
bool Shown(const engine::Ref<engine::Entity>& entity) {
    const engine::Entity* e = entity.Get();
    return e != nullptr && e->ActiveInHierarchy();
}

// The store that sells the game on this machine: Apple's on its own systems
// (the macOS editor included, as it builds for them), Google Play elsewhere.
bool UsesAppStore(engine::RuntimePlatform platform) {
    return platform == engine::RuntimePlatform::IPhonePlayer ||
           platform == engine::RuntimePlatform::OSXPlayer ||
           platform == engine::RuntimePlatform::OSXEditor;
}

// The calendar day of a universal time, as days since 1970-01-01.
template <typename Duration>
std::int64_t UtcDay(std::chrono::time_point<std::chrono::system_clock, Duration> time) {
    // Rounds down to whole days, also for times before 1970, so two times give the same number
    // exactly when they share a UTC date. 1970-01-02 at 23:59 gives 1, and one minute later gives
    // 2.
    return std::chrono::floor<std::chrono::days>(time).time_since_epoch().count();
}

}  // namespace

void GameManagerUI::Awake() {
    // The map may sit on a screen that starts hidden.
    _pinchableScrollView = GetWorld().FindFirst<PinchableScrollView>(true);
}

void GameManagerUI::Start() {
    GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        engine::Log().error("Main menu: no game manager; the menu shows its scene state");
        return;
    }
    // The callbacks ignore the event's flag and read the amount again, so the text shows the
    // current total whatever the flag says. They hold this and game as raw pointers; OnDisable
    // ends the subscriptions.
    _specialCurrencyChanged = game->OnSpecialCurrencyChanged.Subscribe([this, game](bool) {
        level_screen::SetText(_specialCurrencyText, std::to_string(game->SpecialCurrencyAmount()));
    });
    _regularCurrencyChanged = game->OnRegularCurrencyChanged.Subscribe([this, game](bool) {
        level_screen::SetText(_regularCurrencyText, std::to_string(game->RegularCurrencyAmount()));
    });
    _starRewardClaimed =
        game->OnStarRewardClaimed.Subscribe([this] { UpdateStarRewardNotification(); });

    // The subscriptions write only when something changes, so the first values have to be put in
    // here. The star total has no subscription and is written at this point alone.
    WriteCounters();

    // Map data wins over a selected arena level when both are set. Each branch switches just the
    // screens it names, so the others keep the state the scene gave them.
    if (game->CurrentMapRectData.DataPopulated) {
        // Back from a level started on the map; the map menu restores its scroll and zoom.
        ShowScreen(_startMenuMain.Get(), _startMenuOverlay.Get(), false);
        ShowScreen(_mapMenuMain.Get(), _mapMenuOverlay.Get(), true);
    } else if (game->SelectedArenaLevel != nullptr) {
        ShowScreen(_startMenuMain.Get(), _startMenuOverlay.Get(), false);
        ShowScreen(_arenaMenuMain.Get(), _arenaMenuOverlay.Get(), true);
    } else {
        ShowScreen(_startMenuMain.Get(), _startMenuOverlay.Get(), true);
        ShowScreen(_mapMenuMain.Get(), _mapMenuOverlay.Get(), false);
    }

    // The three unlock checks compare thresholds with the star total, so that total must already
    // include the last battle's stars when the menu starts.
    CheckForFactionUnlocked();
    CheckForUnitUnlocked();
    CheckForArenaUnlocked();
    UpdateStarRewardNotification();
    CheckForPreRegisterShowed();

    // The answer arrives later through the callback, so the menu is usable before the date is
    // known and stays as it is if the request fails.
    StartRoutine(UtilityExtensions(GetWorld())
                     .CheckInternetConnection([this](const std::string& response, bool success) {
                         CheckInternetConnectionCallback(response, success);
                     }));
}

void GameManagerUI::Update() {
    const auto* input = GetWorld().GetService<engine::Input>();
    if (input != nullptr && input->BackPressed()) {
        HandleBack();
    }
}

void GameManagerUI::OnDisable() {
    _specialCurrencyChanged.Reset();
    _regularCurrencyChanged.Reset();
    _starRewardClaimed.Reset();
    // The routine that would clear it stops with the entity.
    _tapAgainToExit = false;
}

void GameManagerUI::EnablePopup(engine::Entity* popup) {
    if (popup == nullptr) {
        engine::Log().warn("Main menu: a popup that is not wired was asked to open");
        return;
    }
    // Blur, popup and scroll view change together here and are reversed together in DisablePopup.
    // With the view disabled, the map does not scroll or zoom behind the popup.
    level_screen::SetActive(_blur, true);
    _currentPopup = popup;
    popup->SetActive(true);
    if (PinchableScrollView* view = _pinchableScrollView.Get()) {
        view->SetEnabled(false);
    }
}

void GameManagerUI::DisablePopup() {
    level_screen::SetActive(_blur, false);
    level_screen::SetActive(_currentPopup, false);
    // Cleared after the popup is hidden, since the reference is needed for that. Left set, it
    // would make HandleBack take the next press for the popup and not for the screen.
    _currentPopup.Reset();
    if (PinchableScrollView* view = _pinchableScrollView.Get()) {
        view->SetEnabled(true);
    }
}

void GameManagerUI::ButtonSelectFactionClicked(FactionData* faction) {
    if (GameManager::Instance != nullptr) {
        // The faction is selected before the map is activated, so whatever reads the selection as
        // the map comes up finds the new one.
        GameManager::Instance->SelectFaction(faction);
    }
    ShowScreen(_startMenuMain.Get(), _startMenuOverlay.Get(), false);
    ShowScreen(_mapMenuMain.Get(), _mapMenuOverlay.Get(), true);
}

void GameManagerUI::ArenaClicked() {
    ShowScreen(_startMenuMain.Get(), _startMenuOverlay.Get(), false);
    ShowScreen(_arenaMenuMain.Get(), _arenaMenuOverlay.Get(), true);
}

// The army screen is entered from the map, and HandleBack leads from it to the map again, not to
// the start screen.
void GameManagerUI::ArmyClicked() {
    ShowScreen(_mapMenuMain.Get(), _mapMenuOverlay.Get(), false);
    ShowScreen(_upgradeMenuMain.Get(), _upgradeMenuOverlay.Get(), true);
}

void GameManagerUI::CreativeClicked() {
    GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        engine::Log().error("Main menu: no game manager to open the creative editor");
        return;
    }
    // The level is chosen before the scene load is asked for, so the choice is in place when the
    // creative scene starts.
    game->SelectCreativeLevel();
    game->LoadScene(GameManager::kCreativeScene);
}

// Only reports the click to analytics; opening a page is the work of ButtonOpenURL.
void GameManagerUI::SocialMediaClicked(std::string_view name) {
    if (AnalyticsManager::Instance != nullptr) {
        AnalyticsManager::Instance->SocialMediaClickedEvent(name);
    }
}

void GameManagerUI::ButtonOpenURL(std::string_view url) {
    auto* device = GetWorld().GetService<engine::Device>();
    if (device == nullptr) {
        engine::Log().error("Main menu: no device to open a link");
        return;
    }
    // A refused or failed link is already logged by the device; the menu stays as it is.
    (void)device->OpenUrl(url);
}

void GameManagerUI::ButtonPreRegister() {
    const auto* device = GetWorld().GetService<engine::Device>();
    // Without a device the platform is Unknown, which UsesAppStore turns down, so the Play Store
    // key is used.
    const engine::RuntimePlatform platform =
        device != nullptr ? device->Platform() : engine::RuntimePlatform::Unknown;
    const char* key =
        UsesAppStore(platform) ? kPreRegisterAppStoreUrlKey : kPreRegisterPlayStoreUrlKey;
    const auto* deployment = GetWorld().GetService<engine::DeploymentConfig>();
    // A missing configuration service and an unset key both end as an empty address, so the one
    // check below covers both.
    const std::string url = deployment != nullptr ? deployment->String(key) : std::string();
    if (url.empty()) {
        engine::Log().warn("Main menu: no store page is configured under \"{}\"", key);
        return;
    }
    ButtonOpenURL(url);
}

void GameManagerUI::ChangeLanguageClicked(const std::string& id) {
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->ChangeLanguage(id);
    }
}

void GameManagerUI::CheckForFactionUnlocked() {
    const GameManager* game = GameManager::Instance;
    PopupFactionUnlockedUI* popup = _popupFactionUnlockedUI.Get();
    if (game == nullptr || popup == nullptr) {
        return;
    }
    // Every faction is tried, and all share one popup: if two thresholds were crossed at once, the
    // later faction's Setup is the one that remains.
    for (const FactionData* faction : game->Factions) {
        if (CrossedInLastBattle(faction->StarsToUnlock())) {
            popup->Setup(*faction);
            EnablePopup(&popup->GetEntity());
        }
    }
}

void GameManagerUI::CheckForUnitUnlocked() {
    const GameManager* game = GameManager::Instance;
    PopupUnitUnlockedUI* popup = _popupUnitUnlockedUI.Get();
    if (game == nullptr || popup == nullptr) {
        return;
    }
    for (const FactionData* faction : game->Factions) {
        // Units of a faction that is still locked are not announced, even when the star total has
        // passed their own threshold.
        if (!faction->Unlocked()) {
            continue;
        }
        for (const UnitData* unit : faction->Units()) {
            if (CrossedInLastBattle(unit->StarsToUnlock())) {
                popup->Setup(*unit);
                EnablePopup(&popup->GetEntity());
            }
        }
    }
}

void GameManagerUI::CheckForArenaUnlocked() {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr || game->Arena == nullptr || !_popupArenaUnlocked) {
        return;
    }
    // Needs no Setup, unlike the faction and unit popups, as there is one arena and the popup is a
    // plain entity.
    if (CrossedInLastBattle(game->Arena->StarsToUnlock())) {
        EnablePopup(_popupArenaUnlocked.Get());
    }
}

void GameManagerUI::UpdateStarRewardNotification() {
    bool claimable = false;
    if (const GameManager* game = GameManager::Instance) {
        for (const GameManager::StarRewardData& reward : game->StarRewards) {
            // Reaching the threshold exactly is enough: with 20 stars, an unclaimed reward at 20
            // lights the marks and one at 21 does not. A single claimable reward settles it, so
            // the loop stops there.
            if (reward.StarsToUnlock <= game->TotalStarsCollectedAmount &&
                !reward.IsRewardClaimed) {
                claimable = true;
                break;
            }
        }
    }
    // Written on every call, also with false, so the marks go out once the last claimable reward
    // is taken or when there is no game manager.
    level_screen::SetActive(_starRewardNotification01, claimable);
    level_screen::SetActive(_starRewardNotification02, claimable);
}

void GameManagerUI::CheckForPreRegisterShowed() {
    auto* settings = GetWorld().GetService<engine::SettingsStore>();
    if (settings == nullptr) {
        engine::Log().error("Main menu: no settings store to remember the pre-register popup");
        return;
    }
    // A scene without the popup keeps the key unset, so a later build that has one shows it.
    if (!_preRegisterPopup || settings->GetInt(kPreRegisterShowedKey, 0) != 0) {
        return;
    }
    EnablePopup(_preRegisterPopup.Get());
    // Recorded on opening and not on closing, so later checks skip the popup however the player
    // leaves it.
    settings->SetInt(kPreRegisterShowedKey, 1);
}

void GameManagerUI::CheckInternetConnectionCallback(const std::string& response, bool success) {
    if (!success) {
        return;
    }
    const std::optional<std::chrono::system_clock::time_point> date =
        engine::ParseHttpDate(response);
    if (!date) {
        engine::Log().warn("Main menu: the server date \"{}\" cannot be read", response);
        return;
    }
    // The date is stored and raised before the save data is looked at, so listeners receive it
    // even when there is no save manager or daily reward.
    _currentDate = date;
    OnServerDate.Raise(*date);

    if (SaveManager::Instance == nullptr) {
        return;
    }
    SaveManager::DailyRewardSaveData* reward =
        SaveManager::Instance->TempSaveData.DailyRewardSaveData.get();
    if (reward == nullptr) {
        return;
    }
    // Compares calendar days in UTC, not elapsed hours. A reward claimed at 23:50 is open again at
    // 00:10, twenty minutes later, while one claimed at 00:10 stays closed until the next
    // midnight. On the same day the button shows only if the reward is still unclaimed.
    if (UtcDay(*date) != UtcDay(reward->DateClaimed.ToUtc())) {
        reward->Claimed = false;
        level_screen::SetActive(_buttonDailyReward, true);
    } else {
        level_screen::SetActive(_buttonDailyReward, !reward->Claimed);
    }
}

// Activates the blur for a quarter of a second with its alpha at zero, so it is on without being
// seen, then hides it and restores its colour. The references are copied into the routine, so
// after the wait it uses its own copies and not the members.
engine::Routine GameManagerUI::FixBlur() {
    engine::Ref<engine::Entity> blur = _blur;
    engine::Ref<engine::ui::Graphic> graphic =
        blur ? blur->GetComponent<engine::ui::Graphic>() : nullptr;
    // Has to be read before the alpha is cleared, as it is what gets restored. The white fallback
    // is never written, since both writes need a graphic.
    const engine::Color color =
        graphic ? graphic->GetColor() : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (engine::ui::Graphic* g = graphic.Get()) {
        g->SetColor(color.WithAlpha(0.0f));
    }
    level_screen::SetActive(blur, true);
    co_await engine::WaitSeconds{0.25f};
    level_screen::SetActive(blur, false);
    if (engine::ui::Graphic* g = graphic.Get()) {
        g->SetColor(color);
    }
}

// Judges a screen by its overlay alone and ignores popups, so the name is that of the screen
// beneath an open popup. With no overlay showing, the name is empty.
std::string_view GameManagerUI::ScreenName() const {
    // The same order the back key looks at the screens in.
    if (Shown(_starRewardOverlay)) {
        return "starRewards";
    }
    if (Shown(_startMenuOverlay)) {
        return "start";
    }
    if (Shown(_arenaMenuOverlay)) {
        return "arena";
    }
    if (Shown(_mapMenuOverlay)) {
        return "map";
    }
    if (Shown(_upgradeMenuOverlay)) {
        return "army";
    }
    return "";
}

void GameManagerUI::WriteCounters() {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return;
    }
    level_screen::SetText(_specialCurrencyText, std::to_string(game->SpecialCurrencyAmount()));
    level_screen::SetText(_regularCurrencyText, std::to_string(game->RegularCurrencyAmount()));
    level_screen::SetText(_starText, std::to_string(game->TotalStarsCollectedAmount));
}

// A screen is a main part and an overlay, switched as a pair. Shown is asked only about the
// overlay, so switching one part alone would mislead HandleBack and ScreenName.
void GameManagerUI::ShowScreen(engine::Entity* main, engine::Entity* overlay, bool shown) {
    level_screen::SetActive(main, shown);
    level_screen::SetActive(overlay, shown);
}

// True when the last battle's stars carried the total over the threshold. A threshold of 0 was
// open from the start and never counts.
bool GameManagerUI::CrossedInLastBattle(int threshold) const {
    const GameManager* game = GameManager::Instance;
    if (threshold == 0 || game == nullptr) {
        return false;
    }
    const FactionLevelData* level = game->SelectedFactionLevel.FactionLevelData;
    if (level == nullptr) {
        return false;
    }
    const int now = game->TotalStarsCollectedAmount;
    // Takes the stars gained on the level back off the total. With 12 stars now, on a level that
    // went from 1 to 3, the total before was 12 + 1 - 3 = 10. Thresholds 11 and 12 were then
    // crossed, but 10 and 13 were not. A replay that gains nothing makes before equal now, so no
    // threshold fits.
    const int before = now + game->SelectedFactionLevel.StarsBeforePlaying - level->StarsCollected;
    return before < threshold && threshold <= now;
}

void GameManagerUI::HandleBack() {
    // A popup takes the press ahead of any screen. One enabled marker is enough to swallow the
    // press: nothing closes and no sound plays.
    if (_currentPopup) {
        for (const PopupDontCloseAndroidButton* marker :
             GetWorld().FindAll<PopupDontCloseAndroidButton>()) {
            if (marker->Enabled()) {
                return;
            }
        }
        DisablePopup();
    } else if (Shown(_starRewardOverlay)) {
        // The star rewards close without another screen being shown, so they are tested before the
        // screens.
        level_screen::SetActive(_starRewardOverlay, false);
    } else if (Shown(_startMenuOverlay)) {
        if (ToastUI* toast = _toastExitGame ? _toastExitGame->GetComponent<ToastUI>() : nullptr) {
            const auto* localization = GetWorld().GetService<engine::Localization>();
            toast->Show(localization != nullptr
                            ? localization->GetString("General", "tapAgainToExit")
                            : std::string());
        } else {
            // With no ToastUI to call, the entity is switched off and on, so that it activates
            // afresh even if it is still showing from an earlier press.
            level_screen::SetActive(_toastExitGame, false);
            level_screen::SetActive(_toastExitGame, true);
        }
        // The first press finds the flag clear and starts the wait; a second one during the wait
        // quits. Since it returns here, two waits never run side by side, and an older one cannot
        // clear the flag early.
        if (_tapAgainToExit) {
            if (auto* device = GetWorld().GetService<engine::Device>()) {
                device->Quit();
            }
            return;
        }
        StartRoutine(TapAgainRoutine());
    } else if (Shown(_arenaMenuOverlay)) {
        ShowScreen(_arenaMenuMain.Get(), _arenaMenuOverlay.Get(), false);
        ShowScreen(_startMenuMain.Get(), _startMenuOverlay.Get(), true);
    } else if (Shown(_mapMenuOverlay)) {
        ShowScreen(_mapMenuMain.Get(), _mapMenuOverlay.Get(), false);
        ShowScreen(_startMenuMain.Get(), _startMenuOverlay.Get(), true);
    } else if (Shown(_upgradeMenuOverlay)) {
        ShowScreen(_upgradeMenuMain.Get(), _upgradeMenuOverlay.Get(), false);
        ShowScreen(_mapMenuMain.Get(), _mapMenuOverlay.Get(), true);
    } else {
        return;
    }
    // Reached after every press that closed something, changed the screen or gave the exit hint,
    // but not after a blocked press, a quit or a press with no known screen showing.
    level_screen::PlaySound(Sound::GoBackClick);
}

// The flag is up only while this waits. Once the time has passed, the next back press on the start
// screen counts as a first one again.
engine::Routine GameManagerUI::TapAgainRoutine() {
    _tapAgainToExit = true;
    co_await engine::WaitSeconds{kTapAgainToExitSeconds};
    _tapAgainToExit = false;
}
