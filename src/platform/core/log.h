// The game's one logger. Messages keep their fixed prefixes ("Save Manager: ")
// inside the text. Tests attach a capture sink to read what was logged.
#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

spdlog::logger& Log();

// Sets the level from "debug", "info", "warning" or "error"; false on an unknown name.
bool SetLogLevel(const std::string& name);

// Collects log lines for tests while alive.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const;
    bool Contains(const std::string& fragment) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine
