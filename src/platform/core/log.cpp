/*
 * One logger, built on first use, serves every caller; the level setter and the capture both act
 * on that same object. A capture adds its own sink to the logger's list for as long as it lives,
 * so it receives only messages that pass the logger's current level.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace engine {

spdlog::logger& Log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("game", sink);
        l->set_pattern("[%L] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

bool SetLogLevel(const std::string& name) {
    spdlog::level::level_enum level;
    if (name == "debug") {
        level = spdlog::level::debug;
    } else if (name == "info") {
        level = spdlog::level::info;
    } else if (name == "warning" || name == "warn") {
        level = spdlog::level::warn;
    } else if (name == "error") {
        level = spdlog::level::err;
    } else {
        // Returns before set_level, so an unknown name leaves the level as it was.
        return false;
    }
    Log().set_level(level);
    return true;
}

struct LogCapture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Copies by length because the payload is a view with no promised terminator. It is the
        // bare message, without the "[%L]" prefix the pattern adds on stderr.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    Log().sinks().push_back(_sink);
}

LogCapture::~LogCapture() {
    auto& sinks = Log().sinks();
    // Matches by pointer, so overlapping captures can end in any order.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

const std::vector<std::string>& LogCapture::Lines() const {
    return _sink->lines;
}

bool LogCapture::Contains(const std::string& fragment) const {
    return std::any_of(_sink->lines.begin(), _sink->lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    _sink->lines.clear();
}

}  // namespace engine
