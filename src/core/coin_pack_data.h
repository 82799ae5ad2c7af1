// A coin pack of the shop: coins bought with crystals.
#pragma once

struct CoinPackData {
    int Price = 0;     // crystals
    int Quantity = 0;  // coins
};
