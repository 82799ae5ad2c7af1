// The player's first analytics consent, given when the ad network has
// started for the first time. The analytics manager registers itself as the
// AnalyticsOptIn service; until one does, the consent is written to the
// settings store directly, so it is not lost.
#pragma once

namespace engine {
class World;
}

class AnalyticsOptIn {
public:
    virtual ~AnalyticsOptIn() = default;
    // Records consent ("AnalyticsEnabled" = 1) and starts data collection.
    virtual void OptIn() = 0;
};

// Opts in exactly when "AnalyticsEnabled" does not exist at all: a player who
// once refused keeps that answer. True when it opted in.
bool OptInOnFirstConsent(engine::World& world);
