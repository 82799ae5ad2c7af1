/*
 * Collects named producers during a run and calls them only when the report is built, so the JSON
 * shows the state at that moment rather than at registration. Whatever a producer captures must
 * therefore still be alive when Build or WriteTo runs.
 */
#include "platform/app/run_report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine {

// A linear search over a vector keeps the order of keys; replacing a producer leaves its key in
// place.
void RunReport::Set(const std::string& key, Section producer) {
    for (auto& [k, p] : _sections) {
        if (k == key) {
            p = std::move(producer);
            return;
        }
    }
    _sections.emplace_back(key, std::move(producer));
}

RunReport::Json RunReport::Build() const {
    Json out = Json::object();
    for (const auto& [key, producer] : _sections) {
        out[key] = producer();
    }
    return out;
}

std::string RunReport::WriteTo(const std::string& file) const {
    const std::filesystem::path target(file);
    std::filesystem::path temp = target;
    // The temporary file sits beside the target, so the rename stays within one folder and a
    // reader never meets a half-written report.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return "cannot write " + temp.string();
        }
        out << Build().dump(2) << '\n';
        // Flushing here brings out errors of buffered writes, such as a full disk, before the old
        // report is replaced. The enclosing block then closes the stream ahead of the rename.
        if (!out.flush()) {
            return "cannot write " + temp.string();
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot write " + file + ": " + ec.message();
    }
    return {};
}

}  // namespace engine
