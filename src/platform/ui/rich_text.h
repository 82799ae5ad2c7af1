// Splits a text with markup into runs of one style. Understood tags:
//   <b>…</b>                    bold
//   <color=#RRGGBB>…</color>    colour (also #RRGGBBAA); nests
//   <sprite name="coin">        an inline icon (quotes optional)
//   <br> and '\n'               line breaks
// Anything else that looks like a tag (an unknown name, a bad colour, a
// closing tag with nothing open, a '<' never closed) stays in the text as
// typed, so a typo shows on screen instead of swallowing words. Pure
// function of its input; no fonts needed.
#pragma once

#include "platform/math/vec.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct RichTextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;            // Text: the characters; Sprite: the icon name
    std::optional<Color> color;  // nullopt: the Text's own colour
    bool bold = false;

    bool operator==(const RichTextRun&) const = default;
};

// With richText false only '\n' is special.
std::vector<RichTextRun> ParseRichText(std::string_view source, bool richText = true);

}  // namespace engine::ui
