// A real-money crystal product: the store's product identifier and the
// crystals one purchase grants.
#pragma once

#include "core/auto_resetting_asset.h"

#include <string>

class IAPProductData final : public AutoResettingAsset {
public:
    const std::string& ProductIdentifier() const { return _productIdentifier; }
    int Quantity() const { return _quantity; }
    const std::string& Icon() const { return _icon; }

private:
    friend class CatalogueLoader;

    std::string _productIdentifier;
    int _quantity = 0;
    std::string _icon;
};
