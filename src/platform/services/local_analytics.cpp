/*
 * Appends each event as a JSON object to a file in the data folder. The service is created on
 * first use and takes its folder then; without a folder, events are dropped silently. Recording
 * also depends on the collecting flag, which a deletion request clears.
 */
#include "platform/services/local_analytics.h"

#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/storage/json_io.h"

#include <date/date.h>

#include <chrono>

namespace engine {

LocalAnalyticsService::LocalAnalyticsService(World& world, std::optional<DataFolder> folder)
    : _world(world), _folder(std::move(folder)) {}

LocalAnalyticsService& LocalAnalyticsService::Of(World& world) {
    if (auto* service = world.GetService<LocalAnalyticsService>()) {
        return *service;
    }
    std::optional<DataFolder> folder;
    if (const auto* data = world.GetService<DataFolder>()) {
        // The folder is copied once, so one registered after this service exists is not picked up.
        folder = *data;
    }
    return *world.AddService(std::make_unique<LocalAnalyticsService>(world, std::move(folder)));
}

void LocalAnalyticsService::Initialize(std::function<void(bool, const std::string&)> done) {
    // The result is captured at the call: a later SetInitializeResult() affects only later calls.
    _world.MainThread().Post(
        [done = std::move(done), ok = _initOk, error = _initError] { done(ok, error); });
}

void LocalAnalyticsService::SetInitializeResult(bool ok, std::string error) {
    _initOk = ok;
    _initError = std::move(error);
}

void LocalAnalyticsService::RequestDataDeletion() {
    // Cleared before the removal, so recording stops even when there is no folder or the file
    // cannot be deleted.
    _collecting = false;
    if (!_folder) {
        return;
    }
    const IoResult removed = _folder->Remove(kFileName);
    if (!removed.ok) {
        Log().error("Analytics: cannot delete the collected events: {}", removed.error);
    }
}

void LocalAnalyticsService::RecordEvent(std::string_view name,
                                        const AnalyticsParameters& parameters) {
    if (!_collecting || !_folder) {
        return;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        const auto& key = parameter.first;
        std::visit([&params, &key](const auto& v) { params[key] = v; }, parameter.second);
    }
    // Rounded down to milliseconds, which makes %T print three decimals, as in 12:00:00.250.
    const auto now =
        std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    const nlohmann::ordered_json line = {
        {"time", date::format("%FT%TZ", now)}, {"name", name}, {"parameters", params}};
    const json::DumpResult text = json::Dump(line);
    if (!text.ok) {
        Log().error("Analytics: event {} not recorded: {}", name, text.error);
        return;
    }
    const IoResult written = _folder->Append(kFileName, text.text + "\n");
    if (!written.ok) {
        Log().error("Analytics: event {} not recorded: {}", name, written.error);
        return;
    }
    // Counts only events that reached the file; each failure above returns first.
    ++_recorded;
}

}  // namespace engine
