// The ad fixture plus the local store over the test's data folder (answers
// at the start of the next frame, purchases confirmed without the sheet)
// and the purchases listener with a dark layer and a popup maker, as the
// game wires them. Arm() plays the first scene change after start-up.
#pragma once

#include "ad_fixture.h"
#include "core/iap_product_data.h"
#include "monetisation/popup_purchase_complete.h"
#include "monetisation/purchases_listener.h"
#include "platform/services/local_store.h"
#include "platform/ui/rect_transform.h"

#include <memory>
#include <string>
#include <vector>

// Sets up a purchase from store to popup: SetUp() installs the store, StartListener() creates and
// wires the listener, and Arm() raises the scene change after which it acts on updates. Tests that
// need other store behaviour change the settings before buying. Popups are made through the
// listener's callback under the parent it passes, and OpenPopups() looks for them under the dark
// layer. Recorded() reads the identifiers straight from the current save data.
class StoreFixture : public AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        engine::StoreSettings settings;
        settings.answerDelaySeconds = 0.0f;
        settings.confirmAtOnce = true;
        InstallStore(settings);
    }

    engine::DataFolder Folder() { return *engine::DataFolder::Open(DataDir() / "data").folder; }

    static engine::StoreCatalogue Catalogue() {
        engine::StoreCatalogue catalogue;
        // Comes first because the tests buy Packages().at(0) and expect the 50 crystals of this
        // product.
        catalogue.products.push_back({"crystals_small", "Pouch", 199, "€1.99"});
        // Sold by the store but absent from the game's products, for the case where a transaction
        // has no matching reward.
        catalogue.products.push_back({"crystals_unknown", "Not in the game", 99, "€0.99"});
        return catalogue;
    }

    void InstallStore(engine::StoreSettings settings) {
        store = &engine::LocalStore::Install(World(), Folder(), Catalogue(), settings);
    }

    void StartListener() {
        engine::Entity* e = World().CreateEntity("PurchasesListener");
        listener = e->AddComponent<PurchasesListener>();
        listener->_crystalProducts = content->CrystalProducts;
        engine::Entity* dark = World().CreateEntity("Dark");
        dark->AddComponent<engine::ui::RectTransform>();
        dark->SetActive(false);
        listener->_backgroundDark = dark;
        // Captures the fixture and runs later, whenever the listener grants something, so the
        // fixture has to outlive those calls.
        listener->_popupPurchaseComplete = [this](engine::Entity& parent) {
            engine::Entity* popup = World().CreateEntity("Popup", &parent);
            popup->AddComponent<engine::ui::RectTransform>();
            ++popupsMade;
            return popup->AddComponent<PopupPurchaseComplete>();
        };
        // Lets the listener start and gives answers due at the start of the next frame time to
        // arrive.
        Step(2);
    }

    void Arm() {
        // Raised by hand: the listener sees the change from start-up to main menu without a scene
        // being loaded.
        World().Scenes().OnSceneChanged.Raise(GameManager::kStartupScene,
                                              GameManager::kMainMenuScene);
        Step(3);
    }

    // Refers to the live list, so a fresh call after an update sees the new identifiers.
    const std::vector<std::string>& Recorded() const {
        return *saves->TempSaveData.StoreTransactionIDs;
    }

    int OpenPopups() const {
        const engine::Entity* dark = listener->_backgroundDark.Get();
        int open = 0;
        for (std::size_t i = 0; i < dark->ChildCount(); ++i) {
            // Looks at each popup's own flag, so the result does not depend on whether the dark
            // layer is shown.
            open += dark->GetChild(i)->ActiveSelf() ? 1 : 0;
        }
        return open;
    }

    engine::LocalStore* store = nullptr;
    PurchasesListener* listener = nullptr;
    // Counts popups ever made and does not fall when one is claimed, unlike OpenPopups().
    int popupsMade = 0;
};
