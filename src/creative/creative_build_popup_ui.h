// The decoration catalogue of the creative editor, in category tabs: one
// content group per category, one tab background per category. Item
// buttons hand their catalogue index to the DragManager, by a tap or by a
// drag onto the field (CreativeCatalogueItemUI).
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <vector>

namespace engine {
class Entity;
namespace ui {
class Image;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class CreativeBuildPopupUI final : public engine::Component {
public:
    const engine::ui::UiSprite* _categoryUnselected = nullptr;
    const engine::ui::UiSprite* _categorySelected = nullptr;
    // Per category, the entities of its content (its item buttons).
    std::vector<std::vector<engine::Ref<engine::Entity>>> _categoryContents;
    std::vector<engine::Ref<engine::ui::Image>> _categorySelectButtonBackgrounds;

    void Start() override;

    int CurrentCategorySelectedIndex() const { return _currentCategorySelectedIndex; }
    void SelectCategoryButtonClicked(int categoryIndex);

private:
    void ShowCategory(int categoryIndex, bool shown);

    int _currentCategorySelectedIndex = 0;
};
