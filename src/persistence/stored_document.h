// Where this build keeps the save document, and the stored document read or
// replaced directly, outside a running game (savetool, the crash test).
//
// The backend is a deployment setting: "saveBackend" in the deployment values
// (content/config/deployment.json, overridden by a deployment.json in the
// data folder in runs given --services), "savedGames" (the default: the saved-games service with
// sign-in) or "keychain" (keychain entry plus local file), so a test or a
// device build can choose the other path without a rebuild.
#pragma once

#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_config.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class SaveBackendKind : std::int32_t { SavedGames = 0, Keychain = 1 };

struct SaveBackendChoice {
    SaveBackendKind kind = SaveBackendKind::SavedGames;
    std::string error;  // an unknown or unreadable setting; kind is then the default
};

// A missing "saveBackend" means the default.
SaveBackendChoice ReadSaveBackendChoice(const engine::DeploymentConfig& deployment);
std::string_view SaveBackendName(SaveBackendKind kind);

struct StoredDocumentResult {
    bool ok = false;
    std::string text;   // the document, when ok; empty when nothing is stored
    std::string error;  // why it could not be read
};

// The document the game would load at start-up from `folder`: the saved
// game's bytes, or the better of keychain entry and local file.
StoredDocumentResult GetStoredDocument(const engine::DataFolder& folder, SaveBackendKind kind);

// Stores `text` as the document, replacing what is stored (and any
// conflicting versions). The text must read as a save document; its
// "TotalPlaytime" becomes the saved game's played time.
engine::IoResult PutStoredDocument(const engine::DataFolder& folder, SaveBackendKind kind,
                                   std::string_view text);
