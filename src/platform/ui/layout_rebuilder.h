// Runs layout on a subtree now. Sizes are asked children-first and set
// parents-first, the horizontal axis fully before the vertical one, because
// a text's height depends on the width its group gave it:
//   1. CalculateLayoutInputHorizontal, deepest first
//   2. SetLayoutHorizontal, top down (fitters before groups on an entity)
//   3. CalculateLayoutInputVertical, deepest first
//   4. SetLayoutVertical, top down
// The UiSystem calls it for each canvas after a change; call it yourself
// when you need positions in the same frame you changed the content.
#pragma once

namespace engine::ui {

class RectTransform;

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace engine::ui
