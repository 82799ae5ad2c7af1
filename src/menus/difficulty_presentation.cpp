/*
 * Turns a difficulty value into its skull icons and its translated name through one fixed table,
 * which the static lookups and Show all search with Find. The icons are written once as plain
 * text, while names and titles go through BindText, whose subscription keeps them in step with the
 * language. Each subscription lives in a member, so replacing or resetting that member is what
 * ends the updates.
 */
#include "menus/difficulty_presentation.h"

#include "platform/core/log.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/world.h"
#include "platform/ui/text.h"

#include <array>
#include <string>

namespace {

using Difficulty = FactionLevelData::LevelDifficulty;

// The views point at string literals, so what Icons and NameEntry hand out stays valid for the
// whole run.
struct Row {
    Difficulty difficulty;
    std::string_view icons;
    std::string_view entry;
};

// Three skulls, left to right: easy fills one, each step harder one more.
constexpr std::array<Row, 3> kRows{{
    {Difficulty::Easy,
     "<sprite name=\"skullDifficultyFilled\">"
     "<sprite name=\"skullDifficultyUnfilled\">"
     "<sprite name=\"skullDifficultyUnfilled\">",
     "easy"},
    {Difficulty::Medium,
     "<sprite name=\"skullDifficultyFilled\">"
     "<sprite name=\"skullDifficultyFilled\">"
     "<sprite name=\"skullDifficultyUnfilled\">",
     "medium"},
    {Difficulty::Hard,
     "<sprite name=\"skullDifficultyFilled\">"
     "<sprite name=\"skullDifficultyFilled\">"
     "<sprite name=\"skullDifficultyFilled\">",
     "hard"},
}};

// Searches by value instead of indexing with the enum, so an unexpected number gives null and not
// a read past the table.
const Row* Find(Difficulty difficulty) {
    for (const Row& row : kRows) {
        if (row.difficulty == difficulty) {
            return &row;
        }
    }
    return nullptr;
}

// Binds the entry to the text so it follows the language; without string
// tables the text stays as it is.
engine::Subscription BindText(engine::ui::Text& text, std::string table, std::string entry) {
    auto* localization = text.GetWorld().GetService<engine::Localization>();
    if (localization == nullptr) {
        engine::Log().error("Difficulty: no string tables to show {}/{}", table, entry);
        return {};
    }
    // The callback can outlive this call and the text itself, so it keeps a reference it can test,
    // not the raw one passed in.
    engine::Ref<engine::ui::Text> ref(&text);
    return engine::LocalizedString(std::move(table), std::move(entry))
        .Bind(*localization, [ref](const std::string& value) {
            if (engine::ui::Text* t = ref.Get()) {
                t->SetText(value);
            }
        });
}

}  // namespace

std::optional<std::string_view> DifficultyPresentation::Icons(Difficulty difficulty) {
    const Row* row = Find(difficulty);
    return row != nullptr ? std::optional(row->icons) : std::nullopt;
}

std::optional<std::string_view> DifficultyPresentation::NameEntry(Difficulty difficulty) {
    const Row* row = Find(difficulty);
    return row != nullptr ? std::optional(row->entry) : std::nullopt;
}

void DifficultyPresentation::Show(Difficulty difficulty, engine::ui::Text* icons,
                                  engine::ui::Text* name) {
    const Row* row = Find(difficulty);
    // Leaves before anything is touched, the running name binding included, so an earlier name
    // goes on following the language.
    if (row == nullptr) {
        engine::Log().warn("Difficulty: no presentation for difficulty {}",
                           static_cast<int>(difficulty));
        return;
    }
    if (icons != nullptr) {
        icons->SetText(std::string(row->icons));
    }
    // Ended even when name is null; otherwise the text of an earlier call would keep its old
    // difficulty.
    _name.Reset();
    if (name != nullptr) {
        _name = BindText(*name, "General", std::string(row->entry));
    }
}

// The title has a subscription of its own, so neither Show nor Clear ends it; another call
// replaces it.
void DifficultyPresentation::ShowCreativeTitle(engine::ui::Text* title) {
    _creativeTitle.Reset();
    if (title != nullptr) {
        _creativeTitle = BindText(*title, "Creative", "creative");
    }
}

void DifficultyPresentation::Clear(engine::ui::Text* icons, engine::ui::Text* name) {
    // The binding goes first, or the next language change would fill the emptied name again.
    _name.Reset();
    if (icons != nullptr) {
        icons->SetText("");
    }
    if (name != nullptr) {
        name->SetText("");
    }
}
