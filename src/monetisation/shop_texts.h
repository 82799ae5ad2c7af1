// Small helpers the shop's tiles share: a price followed by the icon of its
// currency, a string table entry in the player's language, the UI sounds,
// and the universal-time calendar day a server date falls on.
#pragma once

#include "core/enums.h"
#include "persistence/date_time.h"
#include "platform/localization/localization.h"
#include "presentation/audio_manager.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace shop {

inline constexpr const char* kRegularCurrencyTag = "<sprite name=\"regularCurrency\">";
inline constexpr const char* kSpecialCurrencyTag = "<sprite name=\"specialCurrency\">";

const char* CurrencyTag(Enums::CurrencyType currencyType);
// "150<sprite name=\"regularCurrency\">".
std::string PriceText(int price, Enums::CurrencyType currencyType);
std::string Say(const engine::World& world, std::string_view table, std::string_view entry,
                const engine::StringArguments& arguments = {});
// The owned count of a tile: "Shop"/"owned" with "amount".
std::string OwnedText(const engine::World& world, int quantityOwned);
void PlayUi(AudioManager::SoundUI::Sound sound);

// Days since 0001-01-01 of the date's calendar day; a date without a zone
// is read as universal time, as the save document writes server dates.
std::int64_t CalendarDay(const DateTime& date);
// Whole days from 2023-01-01 00:00 to date (truncated), the deal rotation's count.
std::int64_t DaysSinceDealEpoch(const DateTime& date);

}  // namespace shop
