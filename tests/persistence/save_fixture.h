// The content fixture plus a SaveManager beside the GameManager and a backend
// that records save requests.
#pragma once

#include "persistence/save_backend.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "support/content_fixture.h"

class SaveFixture : public testing_support::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        saves = managers->AddComponent<SaveManager>();
        World().SetService<ISaveBackend>(&backend);
        // As after a first start: nothing was stored, so saves may write.
        saves->Load("");
        populated = saves->OnDataPopulated.Subscribe([this] { ++populatedCount; });
        errors = saves->OnError.Subscribe([this] { ++errorCount; });
    }

    SaveManager* saves = nullptr;
    RecordingSaveBackend backend;
    int populatedCount = 0;
    int errorCount = 0;
    engine::Subscription populated;
    engine::Subscription errors;
};
