/*
 * Switches the catalogue between category tabs by activating one group of entities and
 * deactivating another. Start brings each group and tab into line with the stored index, and from
 * then on a click touches just the old and the new category.
 */
#include "creative/creative_build_popup_ui.h"

#include "platform/runtime/entity.h"
#include "platform/ui/image.h"

namespace {

constexpr engine::Color kTabSelected = engine::Color::Hex(0xF2B632);
constexpr engine::Color kTabUnselected = engine::Color::Hex(0x7A4E26);

}  // namespace

void CreativeBuildPopupUI::Start() {
    for (int i = 0; i < static_cast<int>(_categoryContents.size()); ++i) {
        ShowCategory(i, i == _currentCategorySelectedIndex);
    }
}

void CreativeBuildPopupUI::SelectCategoryButtonClicked(int categoryIndex) {
    // Checked before anything is hidden, so a bad index leaves the current tab showing.
    if (categoryIndex == _currentCategorySelectedIndex || categoryIndex < 0 ||
        categoryIndex >= static_cast<int>(_categoryContents.size())) {
        return;
    }
    ShowCategory(_currentCategorySelectedIndex, false);
    ShowCategory(categoryIndex, true);
    _currentCategorySelectedIndex = categoryIndex;
}

void CreativeBuildPopupUI::ShowCategory(int categoryIndex, bool shown) {
    // A negative index becomes a huge unsigned value and fails both size checks below.
    const auto i = static_cast<std::size_t>(categoryIndex);
    if (i < _categoryContents.size()) {
        for (auto& e : _categoryContents[i]) {
            if (e) {
                e->SetActive(shown);
            }
        }
    }
    if (i < _categorySelectButtonBackgrounds.size()) {
        if (engine::ui::Image* tab = _categorySelectButtonBackgrounds[i].Get()) {
            // With either sprite missing the tab keeps its picture and the colour alone marks the
            // choice.
            if (_categorySelected != nullptr && _categoryUnselected != nullptr) {
                tab->SetSprite(shown ? _categorySelected : _categoryUnselected);
            }
            tab->SetColor(shown ? kTabSelected : kTabUnselected);
        }
    }
}
