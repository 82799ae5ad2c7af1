// A special attack (charge, cannon barrage, freeze strike) as a shop product.
#pragma once

#include "core/level_product_data.h"

#include <cstdint>

class SpecialAttackData final : public LevelProductData {
public:
    enum class SpecialAttack : std::int32_t { Charge = 0, Cannon = 1, FreezeStrike = 2 };
    static constexpr int kCount = 3;
    static std::string_view Name(SpecialAttack attack);

    SpecialAttack Attack() const { return _attack; }
    std::string_view ItemName() const override { return Name(_attack); }

private:
    friend class CatalogueLoader;

    SpecialAttack _attack = SpecialAttack::Charge;
};
