// The game's own analytics service: custom events appended as JSON lines to
// analytics_events.jsonl in the data folder, only while collection is on
// (off until started, in memory, each run). A deletion request removes the
// file and stops collection. Initialisation completes once, on the main
// thread a frame later; tests can make it fail. One per world, owned by it
// (Of). Costs one small appended, fsync'd write per event.
#pragma once

#include "platform/storage/data_folder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class World;

using AnalyticsValue = std::variant<std::string, int, bool>;
// Parameters in the order they are reported.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class LocalAnalyticsService final {
public:
    static constexpr std::string_view kFileName = "analytics_events.jsonl";

    // folder: where events go; without one, events are counted as dropped.
    LocalAnalyticsService(World& world, std::optional<DataFolder> folder);

    // The world's service over its DataFolder service, added on first use.
    static LocalAnalyticsService& Of(World& world);

    // Calls done(ok, error) on the main thread at the start of the next frame.
    void Initialize(std::function<void(bool ok, const std::string& error)> done);
    // What the next initialisations answer; for tests.
    void SetInitializeResult(bool ok, std::string error = {});

    void StartDataCollection() { _collecting = true; }
    void StopDataCollection() { _collecting = false; }
    bool IsCollecting() const { return _collecting; }
    // Stops collection and removes every event collected on this device.
    void RequestDataDeletion();

    // One line {"time": ISO 8601 UTC, "name": ..., "parameters": {...}} while
    // collecting; nothing otherwise.
    void RecordEvent(std::string_view name, const AnalyticsParameters& parameters);

    int RecordedCount() const { return _recorded; }

private:
    World& _world;
    std::optional<DataFolder> _folder;
    bool _collecting = false;
    bool _initOk = true;
    std::string _initError;
    int _recorded = 0;
};

}  // namespace engine
