// How a level's difficulty reads on the end-of-level screens and the level
// popup: a row of three skulls (filled up to the difficulty) and the
// difficulty's name from the "General" table, plus the creative level's
// title. Held by value inside the screen that shows it; it keeps the
// language bindings, so the names follow a language change until Clear or
// its owner goes.
#pragma once

#include "core/faction_level_data.h"
#include "platform/core/event.h"

#include <optional>
#include <string_view>

namespace engine::ui {
class Text;
}

class DifficultyPresentation final {
public:
    // The skull row of a difficulty, or nothing for a value outside the table.
    static std::optional<std::string_view> Icons(FactionLevelData::LevelDifficulty difficulty);
    // The "General" entry naming the difficulty ("easy", "medium", "hard").
    static std::optional<std::string_view> NameEntry(FactionLevelData::LevelDifficulty difficulty);

    // Writes the skull row and binds the name; a difficulty outside the
    // table leaves both texts as they are. Either text may be null.
    void Show(FactionLevelData::LevelDifficulty difficulty, engine::ui::Text* icons,
              engine::ui::Text* name);
    // Binds the creative level's title ("Creative"/"creative") to title.
    void ShowCreativeTitle(engine::ui::Text* title);
    // Empties both texts and stops the name following the language.
    void Clear(engine::ui::Text* icons, engine::ui::Text* name);

private:
    engine::Subscription _name;
    engine::Subscription _creativeTitle;
};
