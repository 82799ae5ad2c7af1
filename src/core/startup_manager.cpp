/*
 * Turns the possible outcomes of loading the progress into a single exit from the start-up scene.
 * Start subscribes to the save and cloud events and then begins the load; the handlers lead to
 * ExitScene, directly or through LoadEnded, or show a window and wait for a button. The _leaving
 * flag is shared by all these paths: once it is set, later outcomes change nothing.
 */
#include "core/startup_manager.h"

#include "core/cloud_save_services.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/settings_store.h"

void StartupManager::SetSignInFailedWindow(engine::Entity* window) {
    _googlePlayGamesSignInFailedWindow = window;
}

void StartupManager::SetLoadFailedPopup(engine::Entity* popup) {
    _loadFailedPopup = popup;
}

void StartupManager::Start() {
    engine::World& world = GetWorld();
    // Subscribed before Load is called, so an outcome raised during that call is not missed.
    if (auto* saves = world.GetService<SaveLoadEvents>()) {
        _dataPopulated = saves->DataPopulatedEvent().Subscribe([this] { OnDataPopulated(); });
        _saveError = saves->LoadErrorEvent().Subscribe([this] { SaveManager_OnError(); });
    }

    auto* signIn = world.GetService<CloudSignIn>();
    auto* loader = world.GetService<CloudLoader>();
    engine::Log().debug("Reached this location");
    engine::Log().debug("{}", signIn != nullptr   ? signIn->ToString()
                              : loader != nullptr ? loader->ToString()
                                                  : std::string("no cloud save backend"));

    if (world.GetService<SaveLoadEvents>() == nullptr || (signIn == nullptr && loader == nullptr)) {
        // Nothing can load the document; the game goes on with the content defaults.
        engine::Log().error("Startup: no save manager or cloud save backend; nothing is loaded");
        ExitScene(false);
        return;
    }
    // With only a loader there is nothing to subscribe to here, and the save manager's two events
    // alone report how the load ended.
    if (signIn != nullptr) {
        _cloudError = signIn->OnError.Subscribe([this] { GooglePlayGamesManager_OnError(); });
        _signInError =
            signIn->OnSignInError.Subscribe([this] { GooglePlayGamesManager_OnSignInError(); });
    }
    Load();
}

void StartupManager::Load() {
    // Sign-in takes precedence: when it exists, only Authenticate is called here and the loader is
    // not. RetryLoadClicked comes through here as well, so it authenticates again.
    if (auto* signIn = GetWorld().GetService<CloudSignIn>()) {
        signIn->Authenticate();
    } else if (auto* loader = GetWorld().GetService<CloudLoader>()) {
        loader->Load();
    }
}

void StartupManager::OnDestroy() {
    // The callbacks capture this component, and the services that raise the events may outlive the
    // scene.
    _dataPopulated.Reset();
    _saveError.Reset();
    _cloudError.Reset();
    _signInError.Reset();
}

void StartupManager::RetryClicked() {
    if (engine::Entity* window = _googlePlayGamesSignInFailedWindow.Get()) {
        window->SetActive(false);
    }
    if (auto* signIn = GetWorld().GetService<CloudSignIn>()) {
        // Uses the manual sign-in, not the Authenticate call that start-up makes. The event
        // subscriptions from Start are still in place and report the result.
        signIn->ManuallyAuthenticate();
    }
}

void StartupManager::RetryLoadClicked() {
    if (engine::Entity* popup = _loadFailedPopup.Get()) {
        popup->SetActive(false);
    }
    engine::Log().info("Startup: loading the stored progress again");
    Load();
}

void StartupManager::StartFreshClicked() {
    if (engine::Entity* popup = _loadFailedPopup.Get()) {
        popup->SetActive(false);
    }
    auto* saves = GetWorld().GetService<SaveLoadEvents>();
    if (saves == nullptr) {
        return;
    }
    saves->StartFresh();
    // Tested after StartFresh: if the flag is still set, LoadEnded finds it too and shows the
    // popup again instead of leaving.
    if (saves->StoredProgressUnreadable()) {
        // The old progress could not be kept aside: ask again rather than lose it.
        LoadEnded();
        return;
    }
    ExitScene(false);
}

void StartupManager::LoadEnded() {
    // ExitScene has its own guard, but the popup below needs this one: a late error would
    // otherwise open it while the scene is being left.
    if (_leaving) {
        return;
    }
    const auto* saves = GetWorld().GetService<SaveLoadEvents>();
    // Separates progress that exists but did not read from having none. Only the second case goes
    // on, because continuing from the first could let a later save replace the player's progress.
    if (saves != nullptr && saves->StoredProgressUnreadable()) {
        if (engine::Entity* popup = _loadFailedPopup.Get()) {
            popup->SetActive(true);
        }
        return;
    }
    ExitScene(false);
}

void StartupManager::OnDataPopulated() {
    engine::Log().debug("Loading process completed successfully");
    // The only outcome that passes true, which leads to the main menu even when the tutorial flag
    // is not set on this device.
    ExitScene(true);
}

void StartupManager::SaveManager_OnError() {
    engine::Log().error("Something went wrong with the loading process");
    LoadEnded();
}

void StartupManager::GooglePlayGamesManager_OnError() {
    engine::Log().error("Something went wrong with Google Play Games");
    LoadEnded();
}

void StartupManager::GooglePlayGamesManager_OnSignInError() {
    // Signing in may fail after another outcome has already ended the scene; the window must not
    // appear then. Otherwise the scene stays until a retry or another event brings a result.
    if (_leaving) {
        return;
    }
    if (engine::Entity* window = _googlePlayGamesSignInFailedWindow.Get()) {
        window->SetActive(true);
    }
}

void StartupManager::ExitScene(bool dataSuccesfullyLoaded) {
    // One outcome ends the scene; anything arriving after it is too late to matter.
    if (_leaving) {
        return;
    }
    // Set before the work below, so an outcome raised in the course of it is turned away.
    _leaving = true;
    GameManager* game = GameManager::Instance;
    if (game != nullptr) {
        // Done after the load has ended and before the next scene is requested, so that scene
        // starts with the unlocks up to date.
        game->CheckUnlockFactionUnitsArena();
    }
    auto* settings = GetWorld().GetService<engine::SettingsStore>();
    const bool tutorialCompleted =
        settings != nullptr && settings->GetInt(Constants::TutorialCompleted, 0) != 0;
    int next = GameManager::kTutorialScene;
    // With nothing loaded and a stored flag of 0, next stays at the tutorial, scene 3. With loaded
    // data and the same 0, the flag is written as 1 and next becomes the main menu, scene 1; later
    // starts then skip the tutorial even if their load fails.
    if (tutorialCompleted || dataSuccesfullyLoaded) {
        if (settings != nullptr) {
            settings->SetInt(Constants::TutorialCompleted, 1);
        }
        next = GameManager::kMainMenuScene;
    }
    // Checked only now, so a run that goes straight to a battle still gets its unlocks and
    // tutorial flag. The scene chosen above is then ignored.
    if (_enterInstead) {
        _enterInstead();
        return;
    }
    if (game != nullptr) {
        // Goes through the manager so that PreviousSceneIndex is recorded; the direct load below
        // has no manager to record it in.
        game->LoadScene(next);
    } else {
        engine::Log().error("Startup: no game manager; entering scene {} directly", next);
        GetWorld().Scenes().LoadScene(next);
    }
}
