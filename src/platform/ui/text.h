// A block of UTF-8 text in a RectTransform: DejaVu Sans, Sans Bold or the
// display face (font_library.h), optionally outlined, at fontSize canvas units, coloured, aligned
// nine ways, wrapped at the rectangle's width (or left to overflow), optionally shrunk to fit (best
// fit, down to resizeTextMinSize). Rich text (see rich_text.h) adds bold,
// colours, line breaks and inline icons from the UiSpriteSet drawn at line
// height; an unknown icon draws a magenta box and logs a warning once per
// name. The text is rasterised at the screen's pixel density into one
// bitmap, kept until the text, its style, its width or the density change,
// so an unchanged text costs one textured quad per frame.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_bitmap.h"
#include "platform/ui/ui_types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

struct UiSprite;

class Text final : public Graphic, public ILayoutElement {
public:
    // Display: the heavy face of titles, buttons and numbers.
    enum class FontStyle : std::int32_t { Normal = 0, Bold = 1, Display = 2 };
    enum class HorizontalWrapMode : std::int32_t { Wrap = 0, Overflow = 1 };
    static constexpr RichTextRun::Kind kIcon = RichTextRun::Kind::Sprite;

    Text();
    ~Text() override;

    void ReadFields(FieldReader& fields) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool rich);
    HorizontalWrapMode HorizontalOverflow() const { return _wrap; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    // Shrinks the font (not below resizeTextMinSize, nor on a screen canvas
    // below UiSystem::MinimumTextSize) until the text fits.
    bool ResizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool fit) { _bestFit = fit; }
    float ResizeTextMinSize() const { return _minSize; }
    void SetResizeTextMinSize(float size) { _minSize = size; }
    // Multiplies the distance between lines.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    // A copy of the letters drawn behind them, offset by offset canvas units
    // (x right, y down); transparent (the default) draws none. Black works
    // best: the shadow takes the glyphs' shape and the colour's darkness.
    void SetShadow(Color color, Vec2 offset) {
        _shadowColor = color;
        _shadowOffset = offset;
    }

    // A stroke of width canvas units around every letter, drawn under them
    // (zero, the default, draws none). A dark outline keeps light letters
    // readable over any picture.
    void SetOutline(Color color, float width);
    float OutlineWidth() const { return _outlineWidth; }
    Color OutlineColor() const { return _outlineColor; }

    void PopulateMesh(UiMeshWriter& out) const override;

    // Unwrapped width and the height at the current width, in canvas units.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // Local rectangle of a caret after the last character, as last drawn.
    Rect CaretRect() const { return _caret; }
    // The bitmap of the last drawing (nullptr before the first); for tests and tools.
    const UiBitmap* Bitmap() const;
    // Font size of the last drawing in canvas units (smaller under best fit).
    float DrawnFontSize() const { return _drawnFontSize; }

    struct Layout;

private:
    float PixelsPerUnit() const;
    bool OnScreenCanvas() const;
    void Dirty();

    std::string _text;
    float _fontSize = 36.0f;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    HorizontalWrapMode _wrap = HorizontalWrapMode::Wrap;
    bool _bestFit = false;
    float _minSize = 10.0f;
    float _lineSpacing = 1.0f;
    Color _shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 _shadowOffset{};
    Color _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float _outlineWidth = 0.0f;

    std::vector<RichTextRun> _runs;
    struct Cache;
    std::unique_ptr<Cache> _cache;
    mutable Rect _caret{};
    mutable float _drawnFontSize = 0.0f;
};

}  // namespace engine::ui
