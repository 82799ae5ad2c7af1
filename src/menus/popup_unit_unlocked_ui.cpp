/*
 * Puts one unit's icon and localized name on the popup; enabling the component plays the sound,
 * independently of Setup.
 */
#include "menus/popup_unit_unlocked_ui.h"

#include "core/unit_data.h"
#include "menus/level_screen_parts.h"
#include "platform/core/log.h"
#include "platform/localization/localization.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void PopupUnitUnlockedUI::OnEnable() {
    level_screen::PlaySound(AudioManager::SoundUI::Sound::AdPopupWatched);
}

void PopupUnitUnlockedUI::Setup(const UnitData& unit) {
    // The icon does not depend on localization, so it is set before the early return below.
    // Without the service the name label keeps the text it had and the error names the table and
    // entry.
    if (engine::ui::Image* image = _imageUnit.Get()) {
        image->SetSprite(std::string_view(unit.UI().Icon()));
    }
    // Named once, in the language of the moment.
    const LocalizedStringReference& name = unit.LocalizedName();
    const auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr) {
        engine::Log().error("Unit unlocked popup: no string tables to name {}/{}", name.Table,
                            name.Entry);
        return;
    }
    level_screen::SetText(_textUnitName, localization->GetString(name.Table, name.Entry));
}
