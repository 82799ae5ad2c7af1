// What the start-up scene needs from the save layer, which sits above core:
// the save manager's two load outcomes, and the cloud backend that loads the
// document at start-up, either after signing the player in (the saved-games
// backend) or at once (the keychain backend). The save manager and the
// backend in use register themselves as these world services, as the save
// manager does for SaveRequester.
#pragma once

#include "platform/core/event.h"

#include <string>

// The save manager's load outcomes.
class SaveLoadEvents {
public:
    virtual ~SaveLoadEvents() = default;
    // Raised when a loaded document has been applied.
    virtual engine::Event<>& DataPopulatedEvent() = 0;
    // Raised when a load failed (also by backends that cannot reach the document).
    virtual engine::Event<>& LoadErrorEvent() = 0;
    // True after a load that found stored progress it could not read: it is
    // kept, nothing is saved over it, and the player chooses to retry or to
    // start fresh. False when nothing was stored at all (a first start).
    virtual bool StoredProgressUnreadable() const = 0;
    // Keeps the unreadable progress in quarantine and stores a new document
    // of the live state at once; saving works from then on.
    virtual void StartFresh() = 0;
};

// A backend that signs the player in, then loads the document.
class CloudSignIn {
public:
    virtual ~CloudSignIn() = default;
    // Silent sign-in; on success the document is opened, read and loaded.
    virtual void Authenticate() = 0;
    // The player's own sign-in (the retry button); the same outcomes.
    virtual void ManuallyAuthenticate() = 0;
    // How the backend shows in the start-up log.
    virtual std::string ToString() const = 0;

    // Opening, reading or writing the saved game failed, or nobody is signed in.
    engine::Event<> OnError;
    // A sign-in attempt failed.
    engine::Event<> OnSignInError;
};

// A backend without sign-in: loads the document when asked.
class CloudLoader {
public:
    virtual ~CloudLoader() = default;
    // Ends in the save manager's DataPopulatedEvent or LoadErrorEvent.
    virtual void Load() = 0;
    virtual std::string ToString() const = 0;
};
