// Base of every content record. It marks a record whose run-time fields start
// from the designer values at each launch and are dropped when the run ends;
// only the save document carries progress between runs.
#pragma once

class AutoResettingAsset {
public:
    AutoResettingAsset() = default;
    AutoResettingAsset(const AutoResettingAsset&) = delete;
    AutoResettingAsset& operator=(const AutoResettingAsset&) = delete;
    virtual ~AutoResettingAsset() = default;
};
