// A note on a designer field for the content editor: show the field only
// while the boolean field named ConditionalSourceField is on (or hide it
// entirely). The game never reads it; it exists so field descriptions keep
// the editor's hint next to the value.
#pragma once

#include <string>

struct ConditionalHideAttribute {
    std::string ConditionalSourceField;
    bool HideInInspector = false;
};
