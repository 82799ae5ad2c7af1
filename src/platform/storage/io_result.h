// Results of file operations. Storage never throws to its callers: every call
// that can fail says so here, with an error text fit for the log ("cannot
// write '/data/settings.json': No space left on device").
#pragma once

#include <string>
#include <utility>

namespace engine {

struct IoResult {
    bool ok = false;
    std::string error;  // empty when ok

    static IoResult Success() { return {true, {}}; }
    static IoResult Failure(std::string error) { return {false, std::move(error)}; }
};

// A whole file's bytes. `missing` tells "there is no such file" (a first
// start, a key never saved) apart from a read that failed.
struct ReadResult {
    bool ok = false;
    bool missing = false;
    std::string text;   // the bytes, when ok
    std::string error;  // empty when ok

    static ReadResult Success(std::string text) { return {true, false, std::move(text), {}}; }
    static ReadResult Missing(std::string error) { return {false, true, {}, std::move(error)}; }
    static ReadResult Failure(std::string error) { return {false, false, {}, std::move(error)}; }
};

}  // namespace engine
