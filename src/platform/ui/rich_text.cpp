/*
 * Splits marked-up text into runs of text, sprites and line breaks. ParseRichText scans for
 * newlines and tags and passes the pieces to Parser, which keeps the open colours and bold depth
 * and stamps them on the runs it appends. Text before a tag has to be flushed first, because the
 * tag changes the style of what follows. A tag that is not recognised stays in the output as
 * typed.
 */
#include "platform/ui/rich_text.h"

#include <cctype>

namespace engine::ui {

namespace {

// Accepts # with six or eight hex digits, and writes the result only on success. With six digits
// alpha keeps its preset 255.
bool ParseHexColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) {
        return false;
    }
    if (s[0] != '#') {
        return false;
    }
    unsigned v[4] = {0, 0, 0, 255};
    // i steps over digit pairs and k skips the #, so i = 2 reads characters 3 and 4 into v[1]. The
    // pair 80 becomes 8 * 16 + 0 = 128.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned byte = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            const char c = s[i + k];
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                return false;
            }
            byte = byte * 16 + static_cast<unsigned>(
                                   std::isdigit(static_cast<unsigned char>(c))
                                       ? c - '0'
                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        v[i / 2] = byte;
    }
    out = {static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f,
           static_cast<float>(v[2]) / 255.0f, static_cast<float>(v[3]) / 255.0f};
    return true;
}

// The value of name="x", name='x' or name=x inside a tag body; nullopt when malformed.
std::optional<std::string> SpriteName(std::string_view body) {
    constexpr std::string_view kPrefix = "sprite name=";
    if (body.substr(0, kPrefix.size()) != kPrefix) {
        return std::nullopt;
    }
    std::string_view v = body.substr(kPrefix.size());
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
        // The length test stops a lone quote from counting as both the opening and the closing
        // one.
        if (v.size() < 2 || v.back() != v.front()) {
            return std::nullopt;
        }
        v = v.substr(1, v.size() - 2);
    }
    if (v.empty() || v.find_first_of("\"' <>") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(v);
}

class Parser {
public:
    explicit Parser(std::vector<RichTextRun>& out) : _out(out) {}

    void AppendText(std::string_view s) {
        if (s.empty()) {
            return;
        }
        const std::optional<Color> color =
            _colors.empty() ? std::nullopt : std::optional<Color>(_colors.back());
        const bool bold = _bold > 0;
        // Text of the same style joins the previous run. For a<i>b the pieces "a" and "<i>b" are
        // flushed separately but end up as one run.
        if (!_out.empty() && _out.back().kind == RichTextRun::Kind::Text &&
            _out.back().color == color && _out.back().bold == bold) {
            _out.back().text += s;
            return;
        }
        _out.push_back({RichTextRun::Kind::Text, std::string(s), color, bold});
    }
    void Break() { _out.push_back({RichTextRun::Kind::LineBreak, "", std::nullopt, false}); }

    // Applies a tag body (between < and >); false when it is not a tag we know.
    bool Tag(std::string_view body) {
        if (body == "b") {
            ++_bold;
            return true;
        }
        if (body == "/b") {
            // Bold is a depth, so in <b><b>x</b>y</b> the y is still bold. A closing tag with
            // nothing open returns false and is shown as text.
            if (_bold == 0) {
                return false;
            }
            --_bold;
            return true;
        }
        if (body == "br") {
            Break();
            return true;
        }
        if (body == "/color") {
            if (_colors.empty()) {
                return false;
            }
            // The colour of the enclosing tag applies again, or none if this was the outermost.
            _colors.pop_back();
            return true;
        }
        if (body.substr(0, 6) == "color=") {
            Color c;
            if (!ParseHexColor(body.substr(6), c)) {
                return false;
            }
            _colors.push_back(c);
            return true;
        }
        // Sprites carry the current colour and bold state like text, but each one is a run of its
        // own.
        if (auto name = SpriteName(body)) {
            _out.push_back({RichTextRun::Kind::Sprite, *name,
                            _colors.empty() ? std::nullopt : std::optional<Color>(_colors.back()),
                            _bold > 0});
            return true;
        }
        return false;
    }

private:
    std::vector<RichTextRun>& _out;
    std::vector<Color> _colors;
    int _bold = 0;
};

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view source, bool richText) {
    std::vector<RichTextRun> out;
    Parser p(out);
    std::size_t textStart = 0;
    std::size_t i = 0;
    auto flush = [&](std::size_t end) { p.AppendText(source.substr(textStart, end - textStart)); };
    while (i < source.size()) {
        const char c = source[i];
        // Newlines break the line even when richText is off; tags are then plain text.
        if (c == '\n') {
            flush(i);
            p.Break();
            textStart = ++i;
            continue;
        }
        if (c == '<' && richText) {
            const std::size_t close = source.find('>', i + 1);
            const std::size_t nextOpen = source.find('<', i + 1);
            // Another < before the next > makes this one a literal character: in "a < <b>x" the
            // first stays text and the second opens the tag.
            if (close != std::string_view::npos &&
                (nextOpen == std::string_view::npos || nextOpen > close)) {
                const std::string_view body = source.substr(i + 1, close - i - 1);
                flush(i);
                if (p.Tag(body)) {
                    textStart = i = close + 1;
                    continue;
                }
                // Not a tag we know: keep the characters as typed.
                textStart = i;
                // The scan moves past the > while textStart stays on the <, so the next flush
                // includes the whole tag.
                i = close + 1;
                continue;
            }
        }
        ++i;
    }
    // Adds the text after the last break or tag. Tags still open need no closing, and an empty
    // source gives no runs.
    flush(source.size());
    return out;
}

}  // namespace engine::ui
