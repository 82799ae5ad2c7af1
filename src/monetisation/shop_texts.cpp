/*
 * Stateless helpers that turn prices, string table entries and dates into what the shop shows and
 * counts by. Both day counts divide ticks by the length of a day, one from year one and one from
 * the deal epoch.
 */
#include "monetisation/shop_texts.h"

#include "platform/runtime/world.h"

namespace shop {
namespace {
// 86,400 seconds of 10,000,000 ticks each.
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
// 2023-01-01T00:00:00 in ticks since 0001-01-01.
constexpr std::int64_t kDealEpochTicks = 638'081'280'000'000'000;
}  // namespace

const char* CurrencyTag(Enums::CurrencyType currencyType) {
    return currencyType == Enums::CurrencyType::Special ? kSpecialCurrencyTag : kRegularCurrencyTag;
}

std::string PriceText(int price, Enums::CurrencyType currencyType) {
    return std::to_string(price) + CurrencyTag(currencyType);
}

std::string Say(const engine::World& world, std::string_view table, std::string_view entry,
                const engine::StringArguments& arguments) {
    // Without a localization service the entry's key is returned as it stands and the arguments go
    // unused.
    const auto* localization = world.GetService<engine::Localization>();
    return localization != nullptr ? localization->GetString(table, entry, arguments)
                                   : std::string(entry);
}

std::string OwnedText(const engine::World& world, int quantityOwned) {
    return Say(world, "Shop", "owned", {{"amount", quantityOwned}});
}

void PlayUi(AudioManager::SoundUI::Sound sound) {
    if (AudioManager* audio = AudioManager::Instance) {
        audio->PlaySound(sound);
    }
}

std::int64_t CalendarDay(const DateTime& date) {
    return date.TicksSinceYearOne() / kTicksPerDay;
}

std::int64_t DaysSinceDealEpoch(const DateTime& date) {
    // Noon on 2023-01-03 gives 2. Noon on 2022-12-31 is half a day before the epoch and gives 0,
    // not -1.
    const std::int64_t ticks = date.TicksSinceYearOne() - kDealEpochTicks;
    // Truncated towards zero, as a time span's day part is.
    return ticks / kTicksPerDay;
}

}  // namespace shop
