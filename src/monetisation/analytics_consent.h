// The player's first analytics consent, given when the ad network has
// started successfully for the first time.
#pragma once

namespace engine {
class World;
}

// Opts in exactly when "AnalyticsEnabled" does not exist at all, so a player
// who once refused keeps that answer: through the analytics manager's
// OnAdsInitialized, which also starts data collection, or by writing the key
// when there is no manager (it starts collecting on a later run). A settings
// file that did not read gives no consent: the key is written as refused and
// the player is asked again. True when it opted in.
bool OptInOnFirstConsent(engine::World& world);
