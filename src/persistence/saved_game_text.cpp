#include "persistence/saved_game_text.h"

#include <fmt/format.h>

#include <cstdint>

namespace saved_game_text {

namespace {

// Length of the UTF-8 sequence starting at `s[i]` and its code point, or 0
// when it is not a valid sequence.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // does not read past the view.
    if (i + length > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and lone surrogates. The bytes C0 80,
    // for example, decode to 0, which is below the two-byte minimum of 0x80.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void PushText(engine::Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

engine::Bytes EncodeAscii(std::string_view json) {
    engine::Bytes out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size();) {
        const auto c = static_cast<unsigned char>(json[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(json, i, codePoint);
        if (length == 0) {
            out.push_back('?');
            // Skips one byte, not the length the lead byte announced, so a good character after a
            // broken one survives: E2 41 becomes "?A".
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            const std::uint32_t v = codePoint - 0x10000;
            PushText(out,
                     fmt::format("\\u{:04x}\\u{:04x}", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)));
        } else {
            PushText(out, fmt::format("\\u{:04x}", codePoint));
        }
        i += length;
    }
    return out;
}

std::string Decode(const engine::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string FormatTimeSpan(std::chrono::milliseconds span) {
    std::string out;
    std::int64_t ms = span.count();
    if (ms < 0) {
        out += '-';
        ms = -ms;
    }
    // 90,061,001 ms splits into 1 day, 1 hour, 1 minute, 1 second and 1 ms, written
    // "1.01:01:01.0010000".
    const std::int64_t days = ms / 86'400'000;
    const std::int64_t hours = ms / 3'600'000 % 24;
    const std::int64_t minutes = ms / 60'000 % 60;
    const std::int64_t seconds = ms / 1000 % 60;
    const std::int64_t fraction = ms % 1000;
    if (days > 0) {
        out += fmt::format("{}.", days);
    }
    out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (fraction > 0) {
        out += fmt::format(".{:07}", fraction * 10'000);
    }
    return out;
}

std::string Description(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string("Saved game at ") + text;
}

}  // namespace saved_game_text
