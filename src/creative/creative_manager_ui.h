// The creative editor's screen: the battlefield choice, the popups (rules,
// teams, share and import, leave) behind one blurred backdrop, both teams'
// slot buttons, play and exit. Entered from the main menu it starts from an
// empty level; back from a creative battle, or after an import, it shows the
// level as it was. One per editor scene (Instance).
#pragma once

#include "core/creative_level_data.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <array>
#include <string>
#include <vector>

class CreativeSelectTeamPopupUI;
class CreativeUnitButtonUI;
class DragManager;
class ToastUI;

namespace engine {
class Entity;
namespace ui {
class InputField;
class Text;
}  // namespace ui
}  // namespace engine

class CreativeManagerUI final : public engine::Component {
public:
    static CreativeManagerUI* Instance;

    engine::Ref<engine::Entity> _blur;
    engine::Ref<engine::Entity> _exitCreativePopup;
    std::array<engine::Ref<CreativeUnitButtonUI>, CreativeLevelData::kDeckSlots> PlayerButtons;
    std::array<engine::Ref<CreativeUnitButtonUI>, CreativeLevelData::kDeckSlots> EnemyButtons;
    engine::Ref<CreativeSelectTeamPopupUI> SelectTeamPopupUI;
    engine::Ref<ToastUI> _toastNoUnitsSelected;
    std::vector<engine::Ref<engine::Entity>> _levelMaps;
    // The rules popup, and the share and import popups with their code
    // text and input field; the map's name under the map buttons.
    engine::Ref<engine::Entity> _setupPopup;
    engine::Ref<engine::Entity> _sharePopup;
    engine::Ref<engine::ui::Text> _shareCodeText;
    engine::Ref<engine::Entity> _importPopup;
    engine::Ref<engine::ui::InputField> _importInputField;
    engine::Ref<engine::ui::Text> _mapNameText;

    engine::Event<> OnEnemyLevelChanged;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void EnablePopup(engine::Entity* popup);
    void DisablePopup();
    engine::Entity* CurrentPopup() const { return _currentPopup.Get(); }

    void SelectMapButtonClicked(int selectedMapIndex);
    // The next or previous battlefield, wrapping round.
    void StepMapClicked(int step);
    void OpenSetupClicked();
    void OpenSelectTeamClicked(bool isPlayer);
    void PlayClicked();
    void ExitCreativeClicked();
    void BackClicked();

    // Shows the level's code and copies it to the clipboard.
    void ShareClicked();
    void ImportClicked();
    void PasteClicked();
    void ImportConfirmClicked();
    // Loads the level of a code and rebuilds the editor on it; a bad code
    // changes nothing and says why in the toast. True when it loaded.
    bool ImportCode(const std::string& code);
    // The code of the level as it stands now, decorations included.
    std::string CurrentShareCode();

private:
    // Writes the decorations on the field into the level; a decoration
    // still being placed from the catalogue is not part of it.
    void StoreItems();
    void ShowToast(const std::string& table, const std::string& entry);
    void ShowMapName();

    engine::Ref<engine::Entity> _currentPopup;
    engine::Ref<DragManager> _dragManager;
    bool _isDuplicate = false;
    engine::Subscription _mapName;
};
