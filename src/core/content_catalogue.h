// Everything the game is made of, as loaded from content/catalogue: owns every
// record, so pointers between records stay valid for the catalogue's life (the
// whole run). GameManager holds the roots; nothing writes back into the files.
#pragma once

#include "core/arena_chapter_data.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "core/coin_pack_data.h"
#include "core/creative_level_data.h"
#include "core/daily_deal_data.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/iap_product_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/star_reward_data.h"
#include "core/unit_data.h"

#include <memory>
#include <vector>

struct ContentCatalogue {
    ContentCatalogue() = default;
    ContentCatalogue(const ContentCatalogue&) = delete;
    ContentCatalogue& operator=(const ContentCatalogue&) = delete;
    ~ContentCatalogue() = default;

    // Roots, in the orders the save document and the battle rely on.
    std::vector<FactionData*> Factions;
    std::vector<PlaceableItemData*> PlaceableItems;  // PlaceableItem order
    std::vector<SpecialAttackData*> SpecialAttacks;  // SpecialAttack order
    std::vector<StarRewardData> StarRewards;         // rising StarsToUnlock
    ArenaData* Arena = nullptr;
    CreativeLevelData* CreativeLevel = nullptr;
    std::vector<DailyDealSet> DailyDeals;
    std::vector<CoinPackData> CoinPacks;
    std::vector<IAPProductData*> CrystalProducts;

    // Finds a unit by its Name() anywhere in the catalogue; nullptr when none.
    UnitData* FindUnit(std::string_view name) const;

    // Storage of the records the roots point to.
    std::vector<std::unique_ptr<AutoResettingAsset>> Records;

    template <typename T>
    T* Add() {
        auto record = std::make_unique<T>();
        T* raw = record.get();
        Records.push_back(std::move(record));
        return raw;
    }
};
