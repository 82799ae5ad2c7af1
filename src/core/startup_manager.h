// The start-up scene's flow: signs the player in to the cloud save backend,
// loads the save document through it, recomputes the star unlocks and leaves
// for the main menu, or for the tutorial when nothing was loaded and the
// tutorial was never completed. When sign-in fails it shows the sign-in-
// failed window and waits for the player's retry; there is no time-out.
// When stored progress is there but cannot be read, it shows the
// load-failed popup and waits: Retry loads again, Start fresh keeps the old
// progress in quarantine and begins anew. Until one of them succeeds the
// game neither goes on nor saves, a battle started from the command line
// included.
// Finds the save manager and the backend as world services (see
// cloud_save_services.h); lives and dies with the start-up scene.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <functional>

namespace engine {
class Entity;
}

class StartupManager final : public engine::Component {
public:
    // The sign-in-failed window, hidden at start; its retry button calls RetryClicked.
    void SetSignInFailedWindow(engine::Entity* window);
    // The load-failed popup, hidden at start; its buttons call
    // RetryLoadClicked and StartFreshClicked.
    void SetLoadFailedPopup(engine::Entity* popup);
    // A run started straight into a battle still loads the stored progress
    // first; once start-up is done, enter is called in place of entering the
    // main menu or the tutorial.
    void SetEnterInstead(std::function<void()> enter) { _enterInstead = std::move(enter); }

    void Start() override;
    void OnDestroy() override;

    // Hides the window and asks for the player's own sign-in.
    void RetryClicked();
    // Hides the popup and loads the stored progress again.
    void RetryLoadClicked();
    // Hides the popup, starts with new progress and goes on.
    void StartFreshClicked();

    // Outcomes of the load.
    void OnDataPopulated();
    void SaveManager_OnError();
    void GooglePlayGamesManager_OnError();
    void GooglePlayGamesManager_OnSignInError();

private:
    void ExitScene(bool dataSuccesfullyLoaded);
    // After a load error: stops at the popup when stored progress did not
    // read, else goes on as after a first start.
    void LoadEnded();
    void Load();

    engine::Ref<engine::Entity> _googlePlayGamesSignInFailedWindow;
    engine::Ref<engine::Entity> _loadFailedPopup;
    std::function<void()> _enterInstead;

    engine::Subscription _dataPopulated;
    engine::Subscription _saveError;
    engine::Subscription _cloudError;
    engine::Subscription _signInError;
    bool _leaving = false;
};
