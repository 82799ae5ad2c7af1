/*
 * Fills an emblem image and a name label from one faction's data, and plays a sound whenever the
 * component is enabled.
 */
#include "menus/popup_faction_unlocked_ui.h"

#include "core/faction_data.h"
#include "menus/level_screen_parts.h"
#include "platform/core/log.h"
#include "platform/localization/localization.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void PopupFactionUnlockedUI::OnEnable() {
    level_screen::PlaySound(AudioManager::SoundUI::Sound::AdPopupWatched);
}

void PopupFactionUnlockedUI::Setup(const FactionData& faction) {
    if (engine::ui::Image* image = _imageFaction.Get()) {
        image->SetSprite(std::string_view(faction.UI().Icon()));
    }
    // Named once, in the language of the moment.
    const LocalizedStringReference& name = faction.LocalizedName();
    const auto* localization = GetWorld().GetService<engine::Localization>();
    // The emblem is already set by now, so missing string tables cost only the name: the label
    // keeps its previous text and the log gives the table and entry that were wanted.
    if (localization == nullptr) {
        engine::Log().error("Faction unlocked popup: no string tables to name {}/{}", name.Table,
                            name.Entry);
        return;
    }
    level_screen::SetText(_textFactionName, localization->GetString(name.Table, name.Entry));
}
