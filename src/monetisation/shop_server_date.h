// The server date of the shop popup on screen: the only clock free-coin ads
// are counted by, so changing the device clock changes nothing. The shop
// popup implements it; the ad manager finds it in the scene.
#pragma once

#include "persistence/date_time.h"

class ShopServerDate {
public:
    virtual ~ShopServerDate() = default;
    virtual DateTime ServerDate() const = 0;
};
