/*
 * Turns a string into measured pieces, then into a bitmap, then into quads for the canvas mesh.
 * The setters that change the string or the rich text switch reparse the runs, and BuildLayout
 * breaks those runs into lines at a given pixel size. Both the preferred size queries and
 * PopulateMesh go through BuildLayout. PopulateMesh builds a new bitmap only when an input
 * recorded in the cache differs, then places it with quads for the shadow, the letters and the
 * icons. Layout is in whole screen pixels; dividing by pixels per unit gives canvas units.
 */
#include "platform/ui/text.h"

#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_writer.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine::ui {

// Lines of pieces in pixels of the raster font; (0, 0) is the top-left of
// the block and y grows downwards, as in the bitmap.
struct Text::Layout {
    // One word, one stretch of spaces, one icon, or a part of a word too wide for the line. A
    // piece is never split once placed, so lines break only between pieces.
    struct Piece {
        RichTextRun::Kind kind = RichTextRun::Kind::Text;
        std::string text;
        Color color;
        FontFace face = FontFace::Regular;
        bool space = false;
        // Pixels from the left end of its own line. Alignment is added at drawing time, because it
        // depends on the widest line, which is known only when all lines are built.
        int x = 0;
        int width = 0;
        const UiSprite* sprite = nullptr;  // Sprite kind; nullptr: unknown name
    };
    struct Line {
        std::vector<Piece> pieces;
        // Sum of the piece widths. Trailing spaces are taken off when the line is closed, so they
        // do not shift centred or right-aligned text.
        int width = 0;
    };
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
    // Distance from the top of one line to the top of the next, with the line spacing applied. It
    // can therefore differ from the font's own line height.
    int lineHeight = 0;
    // The size the pieces were measured at, which under best fit can be smaller than the requested
    // size.
    int pixelSize = 0;
    int outline = 0;  // pixels of stroke around the glyphs
};

// Held through a pointer, so the const drawing and measuring methods can update it. It keeps two
// separate results: the drawn layout with its bitmap and the inputs they came from, and the last
// measurement with its own key.
struct Text::Cache {
    // What the bitmap was made from.
    std::string text;
    int requestedPixelSize = -1;  // before best fit
    bool bestFit = false;
    float minSize = 0.0f;
    Vec2 rectSize;
    // A width of -1 already means no wrapping, so -2 marks that nothing has been built yet.
    int wrapWidth = -2;
    Text::FontStyle style = Text::FontStyle::Normal;
    float outlineWidth = 0.0f;
    Color outlineColor;
    bool rich = true;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The text colour with its alpha set to one. Alpha is applied to the quads instead, so fading
    // a text does not rasterise it again.
    Color rgb;
    Layout layout;
    std::unique_ptr<UiBitmap> bitmap;
    // Last measurement for layout queries.
    int measuredPixelSize = -1;
    int measuredWrap = -2;
    Layout measured;
};

namespace {

constexpr Color kMissingIcon = {1.0f, 0.0f, 1.0f, 1.0f};

// The set is static and shared by all texts, and insert reports true only for a name not seen
// before. Without it a missing icon would log on every layout, and best fit alone can lay a text
// out several times.
void WarnMissingIcon(const std::string& name) {
    static std::set<std::string> warned;
    if (warned.insert(name).second) {
        Log().warn("UI: text icon '{}' is not in the sprite set", name);
    }
}

// Length in bytes of the UTF-8 sequence starting with lead.
std::size_t Utf8Length(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 shifted by 5 is 0x6, so two bytes; 0xE2
    // shifted by 4 is 0xE, so three; 0xF0 shifted by 3 is 0x1E, so four.
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    // A continuation byte or an invalid lead counts as one byte, so a caller stepping through
    // malformed text still moves forward.
    return 1;
}

// Normal, and a value outside the enum, both give the regular face.
FontFace BaseFace(Text::FontStyle style) {
    switch (style) {
        case Text::FontStyle::Bold:
            return FontFace::Bold;
        case Text::FontStyle::Display:
            return FontFace::Display;
        case Text::FontStyle::Normal:
            break;
    }
    return FontFace::Regular;
}

// Breaks the runs into lines at px pixels per em-independent font size, greedily: each piece goes
// on the current line if it fits, otherwise on a new one. A negative wrapWidth turns wrapping off,
// leaving only explicit line breaks. The result has at least one line even for no runs, which
// callers rely on when they take the last line. The outline is left at zero, since it does not
// affect where lines break.
Text::Layout BuildLayout(const std::vector<RichTextRun>& runs, int px, int wrapWidth,
                         FontFace baseFace, float lineSpacing, Color baseColor,
                         const UiSpriteSet* sprites) {
    FontLibrary& fonts = FontLibrary::Shared();
    Text::Layout layout;
    layout.pixelSize = px;
    layout.lineHeight = std::max(
        1, static_cast<int>(
               std::lround(static_cast<float>(fonts.LineHeight(baseFace, px)) * lineSpacing)));
    // Icons take the font's line height without the line spacing, so spreading the lines does not
    // enlarge them.
    const int iconSize = fonts.LineHeight(baseFace, px);
    const int iconMargin = std::max(1, px / 12);
    layout.lines.emplace_back();

    // Closes the current line by dropping its trailing spaces, then opens an empty one. Adding to
    // the vector can move its elements, so references to a line taken before this call must be
    // fetched again, as place does.
    auto newLine = [&] {
        Text::Layout::Line& line = layout.lines.back();
        while (!line.pieces.empty() && line.pieces.back().space) {
            line.width -= line.pieces.back().width;
            line.pieces.pop_back();
        }
        layout.lines.emplace_back();
    };
    auto place = [&](Text::Layout::Piece piece) {
        Text::Layout::Line* line = &layout.lines.back();
        // Spaces never start a new line; they may run past the edge and are trimmed when the line
        // closes. A piece on an empty line is accepted whatever its width, otherwise a too wide
        // icon would open empty lines without being placed.
        if (wrapWidth >= 0 && !piece.space && !line->pieces.empty() &&
            line->width + piece.width > wrapWidth) {
            newLine();
            line = &layout.lines.back();
        }
        // The first line keeps its leading spaces, and without wrapping every line does. With
        // wrapping, spaces at the start of a later line are dropped, including after an explicit
        // line break.
        if (piece.space && line->pieces.empty() && layout.lines.size() > 1 && wrapWidth >= 0) {
            return;  // a wrapped line starts at its first word
        }
        piece.x = line->width;
        line->width += piece.width;
        line->pieces.push_back(std::move(piece));
    };

    for (const RichTextRun& run : runs) {
        if (run.kind == RichTextRun::Kind::LineBreak) {
            newLine();
            continue;
        }
        // <b> in body text is the bold face; the display face is heavy already.
        const FontFace face = baseFace == FontFace::Regular && run.bold ? FontFace::Bold : baseFace;
        const Color color = run.color.value_or(baseColor);
        if (run.kind == RichTextRun::Kind::Sprite) {
            Text::Layout::Piece piece;
            piece.kind = RichTextRun::Kind::Sprite;
            piece.text = run.text;
            piece.sprite = sprites != nullptr ? sprites->Find(run.text) : nullptr;
            int w = iconSize;
            if (piece.sprite != nullptr && piece.sprite->size.y > 0) {
                // Scales the width to keep the sprite's proportions at line height: with an icon
                // height of 40 pixels, a 64 by 32 sprite becomes 80 pixels wide. Without a usable
                // sprite the icon stays a square.
                w = static_cast<int>(std::lround(static_cast<float>(iconSize) *
                                                 piece.sprite->size.x / piece.sprite->size.y));
            } else {
                WarnMissingIcon(run.text);
            }
            // The margin is part of the piece's width on both sides. PopulateMesh takes it off
            // again with the same formula, so the two must change together.
            piece.width = w + 2 * iconMargin;
            place(std::move(piece));
            continue;
        }
        // Words and the spaces between them, so lines break between words.
        const std::string& s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            const bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && (s[j] == ' ') == space) {
                ++j;
            }
            Text::Layout::Piece piece;
            piece.text = s.substr(i, j - i);
            piece.color = color;
            piece.face = face;
            piece.space = space;
            piece.width = fonts.Measure(piece.text, face, px);
            // Only words are split, as spaces are allowed to overhang. A wrap width of zero does
            // not split words either; each then gets a line of its own.
            if (!space && wrapWidth > 0 && piece.width > wrapWidth) {
                // A word wider than the line breaks between characters.
                std::size_t k = 0;
                while (k < piece.text.size()) {
                    std::size_t end = k;
                    std::size_t fit = k;
                    while (end < piece.text.size()) {
                        const std::size_t next =
                            end + Utf8Length(static_cast<unsigned char>(piece.text[end]));
                        // Measures the whole part so far instead of adding up single characters,
                        // so spacing between letters is counted. The test on fit lets the first
                        // character through even when it alone is too wide; without it k would not
                        // advance and the outer loop would never end.
                        if (fonts.Measure(piece.text.substr(k, next - k), face, px) > wrapWidth &&
                            fit > k) {
                            break;
                        }
                        end = next;
                        fit = end;
                    }
                    // Each part inherits the word's colour and face and goes through place like
                    // any word, so the last, shorter part can share its line with the words that
                    // follow.
                    Text::Layout::Piece part = piece;
                    part.text = piece.text.substr(k, fit - k);
                    part.width = fonts.Measure(part.text, face, px);
                    place(std::move(part));
                    k = fit;
                }
            } else {
                place(std::move(piece));
            }
            i = j;
        }
    }
    // Trailing spaces of the last line do not count.
    Text::Layout::Line& last = layout.lines.back();
    // The other lines are trimmed by newLine, which is not called for the last one.
    while (!last.pieces.empty() && last.pieces.back().space) {
        last.width -= last.pieces.back().width;
        last.pieces.pop_back();
    }
    for (const auto& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
    }
    // Empty lines count in full, so an empty text is still one line high.
    layout.height = layout.lineHeight * static_cast<int>(layout.lines.size());
    return layout;
}

// Pixels of margin around the rasterised block: glyphs may reach past their
// advance width (the last letter's right edge, bold overhangs).
// An outline widens the margin by its width on every side.
int RasterPad(const Text::Layout& layout) {
    // At 36 pixels with an outline of 3 this gives max(2, 4) + 3 = 7. The bitmap's width, the pen
    // position in Rasterise and the quad in PopulateMesh all use this value; if one differed, the
    // letters would shift or be stretched.
    return std::max(2, layout.pixelSize / 8) + layout.outline;
}

// The outline pass (every run in the outline colour), then the letters.
void Rasterise(const Text::Layout& layout, UiBitmap& bitmap, float hAlign, FontFace baseFace,
               Color outlineColor) {
    const int pad = RasterPad(layout);
    FontLibrary& fonts = FontLibrary::Shared();
    const int fontLine = fonts.LineHeight(baseFace, layout.pixelSize);
    // All outlines are drawn before any letter, so the stroke of one run cannot cover the letters
    // of its neighbour. Without an outline the loop starts at the second pass.
    for (int pass = layout.outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t li = 0; li < layout.lines.size(); ++li) {
            const Text::Layout::Line& line = layout.lines[li];
            const int x0 = pad + static_cast<int>(std::lround(
                                     static_cast<float>(layout.width - line.width) * hAlign));
            // Centres the font's own line in the spaced line: with a font line of 40 and a line
            // height of 60, the letters start 10 pixels down. The outline is added so the top
            // stroke stays inside the bitmap.
            const int y = layout.outline + static_cast<int>(li) * layout.lineHeight +
                          (layout.lineHeight - fontLine) / 2;
            // Neighbouring words of one style are drawn as one string so the
            // font's kerning and shaping apply across them.
            std::size_t i = 0;
            while (i < line.pieces.size()) {
                const auto& first = line.pieces[i];
                // Icons are not in the bitmap; PopulateMesh draws them as separate quads. They
                // also end a joined string, so the text after an icon starts at its own x.
                if (first.kind != RichTextRun::Kind::Text) {
                    ++i;
                    continue;
                }
                std::string joined = first.text;
                std::size_t j = i + 1;
                while (j < line.pieces.size() && line.pieces[j].kind == RichTextRun::Kind::Text &&
                       line.pieces[j].face == first.face && line.pieces[j].color == first.color) {
                    joined += line.pieces[j].text;
                    ++j;
                }
                if (pass == 0) {
                    fonts.Draw(bitmap, x0 + first.x, y, joined, first.face, layout.pixelSize,
                               outlineColor, layout.outline);
                } else {
                    fonts.Draw(bitmap, x0 + first.x, y, joined, first.face, layout.pixelSize,
                               first.color);
                }
                i = j;
            }
        }
    }
    bitmap.MarkChanged();
}

}  // namespace

Text::Text() : _cache(std::make_unique<Cache>()) {}
// Defined here because destroying the cache needs its complete type, which the header only
// declares.
Text::~Text() = default;

void Text::ReadFields(FieldReader& fields) {
    Graphic::ReadFields(fields);
    fields.Read("text", _text);
    fields.Read("fontSize", _fontSize);
    fields.Read("fontStyle", _fontStyle);
    fields.Read("alignment", _alignment);
    fields.Read("richText", _richText);
    fields.Read("horizontalOverflow", _wrap);
    fields.Read("bestFit", _bestFit);
    fields.Read("minSize", _minSize);
    fields.Read("lineSpacing", _lineSpacing);
    // Parsing comes after all fields are read, since it needs both the text and the rich text
    // switch.
    _runs = ParseRichText(_text, _richText);
}

// Forgets the measurement and asks for a new layout pass. The pixel size is at least 1 when
// measuring, so -1 matches no query. The bitmap is left alone, because PopulateMesh compares its
// inputs itself.
void Text::Dirty() {
    _cache->measuredPixelSize = -1;
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        ui->MarkLayoutDirty();
    }
}

void Text::SetText(std::string text) {
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    // The runs are a parsed copy of the text, and layout reads only them, so they must be renewed
    // before Dirty.
    _runs = ParseRichText(_text, _richText);
    Dirty();
}

void Text::SetFontSize(float size) {
    if (size != _fontSize) {
        _fontSize = size;
        Dirty();
    }
}

void Text::SetFontStyle(FontStyle style) {
    if (style != _fontStyle) {
        _fontStyle = style;
        Dirty();
    }
}

void Text::SetOutline(Color color, float width) {
    // A negative width becomes zero before the comparison, so setting it on a text without an
    // outline changes nothing.
    width = std::max(0.0f, width);
    if (color != _outlineColor || width != _outlineWidth) {
        _outlineColor = color;
        _outlineWidth = width;
        Dirty();
    }
}

void Text::SetSupportRichText(bool rich) {
    if (rich != _richText) {
        _richText = rich;
        _runs = ParseRichText(_text, _richText);
        Dirty();
    }
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode != _wrap) {
        _wrap = mode;
        Dirty();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != _lineSpacing) {
        _lineSpacing = spacing;
        Dirty();
    }
}

bool Text::OnScreenCanvas() const {
    Canvas* canvas = GetComponentInParent<Canvas>(true);
    // The render mode is read from the root canvas, so a text in a nested canvas follows its root.
    return canvas != nullptr &&
           canvas->RootCanvas()->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
}

const UiBitmap* Text::Bitmap() const {
    return _cache->bitmap.get();
}

// Maps two local points one unit apart to the screen and takes their distance, so canvas scale is
// included and rotation does not matter. With no transform, no UI system, a failed mapping or a
// scale near zero it returns 1, which keeps the divisions by it valid.
float Text::PixelsPerUnit() const {
    const RectTransform* rt = GetRectTransform();
    auto* ui = GetWorld().GetService<UiSystem>();
    Vec2 a, b;
    if (rt == nullptr || ui == nullptr || !ui->LocalToScreen(*rt, {0, 0}, a) ||
        !ui->LocalToScreen(*rt, {1, 0}, b)) {
        return 1.0f;
    }
    const float ppu = Vec2::Distance(a, b);
    return ppu > 1e-4f ? ppu : 1.0f;
}

float Text::PreferredWidth() const {
    const float ppu = PixelsPerUnit();
    const int px = std::max(1, static_cast<int>(std::lround(_fontSize * ppu)));
    Cache& c = *_cache;
    // PreferredWidth and PreferredHeight share this one measurement. It is reused when size and
    // wrap width match, which for the height means an unwrapped text; other changes clear it
    // through Dirty.
    if (c.measuredPixelSize != px || c.measuredWrap != -1) {
        auto* ui = GetWorld().GetService<UiSystem>();
        c.measured = BuildLayout(_runs, px, -1, BaseFace(_fontStyle), _lineSpacing, _color,
                                 ui != nullptr ? &ui->Sprites() : nullptr);
        c.measuredPixelSize = px;
        c.measuredWrap = -1;
    }
    return static_cast<float>(c.measured.width) / ppu;
}

float Text::PreferredHeight() const {
    const float ppu = PixelsPerUnit();
    const int px = std::max(1, static_cast<int>(std::lround(_fontSize * ppu)));
    const RectTransform* rt = GetRectTransform();
    // Rounds to the nearest pixel, as PopulateMesh does, so that the same width breaks lines at
    // the same places when measured and when drawn.
    const int wrap = _wrap == HorizontalWrapMode::Wrap && rt != nullptr
                         ? static_cast<int>(std::floor(rt->Size().x * ppu + 0.5f))
                         : -1;
    Cache& c = *_cache;
    if (c.measuredPixelSize != px || c.measuredWrap != wrap) {
        auto* ui = GetWorld().GetService<UiSystem>();
        c.measured = BuildLayout(_runs, px, wrap, BaseFace(_fontStyle), _lineSpacing, _color,
                                 ui != nullptr ? &ui->Sprites() : nullptr);
        c.measuredPixelSize = px;
        c.measuredWrap = wrap;
    }
    return static_cast<float>(c.measured.height) / ppu;
}

void Text::PopulateMesh(UiMeshWriter& out) const {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    const Rect rect = rt->GetRect();
    const float ppu = std::max(1e-4f, out.PixelsPerUnit());
    const FontFace face = BaseFace(_fontStyle);
    const int wrap = _wrap == HorizontalWrapMode::Wrap
                         ? static_cast<int>(std::floor(rect.width * ppu + 0.5f))
                         : -1;
    auto* ui = GetWorld().GetService<UiSystem>();
    const UiSpriteSet* sprites = ui != nullptr ? &ui->Sprites() : nullptr;
    const Color rgb{_color.r, _color.g, _color.b, 1.0f};

    int px = std::max(1, static_cast<int>(std::lround(_fontSize * ppu)));
    Cache& c = *_cache;
    // Every input that changes the pixels is compared. The rectangle's size and the minimum size
    // count only under best fit, because otherwise they affect the text only through the wrap
    // width. The shadow is absent, as it is just a second tinted quad.
    const bool same = c.bitmap && c.text == _text && c.requestedPixelSize == px &&
                      c.wrapWidth == wrap && c.style == _fontStyle && c.rich == _richText &&
                      c.outlineWidth == _outlineWidth && c.outlineColor == _outlineColor &&
                      c.lineSpacing == _lineSpacing && c.alignment == _alignment && c.rgb == rgb &&
                      c.bestFit == _bestFit &&
                      (!_bestFit || (c.minSize == _minSize && c.rectSize == rect.Size()));
    if (!same) {
        Layout layout = BuildLayout(_runs, px, wrap, face, _lineSpacing, rgb, sprites);
        if (_bestFit) {
            // Largest size that fits, by halving the range of sizes.
            // Never below the readable floor the game sets for its screens.
            const float readable = ui != nullptr && OnScreenCanvas() ? ui->MinimumTextSize() : 0.0f;
            // The floor is the larger of the two minimums, converted from canvas units to pixels
            // and at least one pixel.
            const int lo =
                std::max(1, static_cast<int>(std::lround(std::max(_minSize, readable) * ppu)));
            const int heightPx = static_cast<int>(rect.height * ppu + 0.5f);
            const int widthPx = static_cast<int>(rect.width * ppu + 0.5f);
            auto fits = [&](const Layout& l) { return l.height <= heightPx && l.width <= widthPx; };
            // When the floor is not below the requested size there is nothing to shrink to, and
            // the first layout stays even if it overflows.
            if (!fits(layout) && lo < px) {
                // bad is a size known not to fit; good is the largest size found to fit, or the
                // floor, which is accepted without a test. From 10 and 36 the first try is 23; if
                // that fits the next is 29, otherwise 16. The loop ends when the two are
                // neighbours.
                int good = lo;
                int bad = px;
                Layout best = BuildLayout(_runs, lo, wrap, face, _lineSpacing, rgb, sprites);
                while (bad - good > 1) {
                    const int mid = (good + bad) / 2;
                    Layout l = BuildLayout(_runs, mid, wrap, face, _lineSpacing, rgb, sprites);
                    if (fits(l)) {
                        good = mid;
                        best = std::move(l);
                    } else {
                        bad = mid;
                    }
                }
                layout = std::move(best);
            }
        }
        c.text = _text;
        c.requestedPixelSize = px;
        c.bestFit = _bestFit;
        c.minSize = _minSize;
        c.rectSize = rect.Size();
        c.wrapWidth = wrap;
        c.style = _fontStyle;
        c.outlineWidth = _outlineWidth;
        c.outlineColor = _outlineColor;
        c.rich = _richText;
        c.lineSpacing = _lineSpacing;
        c.alignment = _alignment;
        c.rgb = rgb;
        c.layout = std::move(layout);
        // Set before RasterPad is called, since the margin includes it. A positive width gives at
        // least one pixel, so a thin outline does not vanish on a small screen.
        c.layout.outline = _outlineWidth > 0.0f
                               ? std::max(1, static_cast<int>(std::lround(_outlineWidth * ppu)))
                               : 0;
        // The bitmap has the raster margin on both sides (and the outline
        // above and below); the quad below spans the same margins, so
        // pixels map one to one.
        const int margin = RasterPad(c.layout);
        c.bitmap = std::make_unique<UiBitmap>(std::max(1, c.layout.width + 2 * margin),
                                              std::max(1, c.layout.height + 2 * c.layout.outline));
        Rasterise(c.layout, *c.bitmap, HorizontalAlignment(_alignment), face, _outlineColor);
    }
    const Layout& layout = c.layout;
    _drawnFontSize = static_cast<float>(layout.pixelSize) / ppu;

    // Place the block in the rectangle, its top-left on a whole screen pixel
    // when the text is not rotated, so glyphs stay crisp.
    const float w = static_cast<float>(layout.width) / ppu;
    const float h = static_cast<float>(layout.height) / ppu;
    const float hAlign = HorizontalAlignment(_alignment);
    const float vAlign = VerticalAlignmentFromTop(_alignment);
    float left = rect.x + (rect.width - w) * hAlign;
    float top = rect.YMax() - (rect.height - h) * vAlign;
    const Affine& m = out.LocalToScreen();
    if (std::fabs(m.m[0][1]) < 1e-6f && std::fabs(m.m[1][0]) < 1e-6f) {
        const Vec2 s = out.ToScreen({left, top});
        // The screen distance to the nearest whole pixel is divided by the scale to get local
        // units: at screen x 10.3 and scale 2, left moves by -0.15. Dividing by the signed scale
        // also handles an axis that is flipped on the screen.
        left += (std::round(s.x) - s.x) / m.m[0][0];
        top += (std::round(s.y) - s.y) / m.m[1][1];
    }
    // The letters' colours are already in the bitmap, so the quad is white and adds only the
    // alpha.
    const Color vertex{1.0f, 1.0f, 1.0f, _color.a};
    if (layout.width > 0) {
        const float pad = static_cast<float>(RasterPad(layout)) / ppu;
        const float vpad = static_cast<float>(layout.outline) / ppu;
        if (_shadowColor.a > 0.0f) {
            // The glyph bitmap again, tinted: a coloured texel times black
            // is black, so one quad makes the whole shadow.
            const Color shadow{_shadowColor.r, _shadowColor.g, _shadowColor.b,
                               _shadowColor.a * _color.a};
            // Drawn before the letters so it lies behind them. The vertical offset is subtracted
            // because it counts downwards while local y grows upwards.
            out.Quad({c.bitmap.get(), 0},
                     {left - pad + _shadowOffset.x, top - h - vpad - _shadowOffset.y,
                      w + 2.0f * pad, h + 2.0f * vpad},
                     {0, 0, 1, 1}, shadow);
        }
        out.Quad({c.bitmap.get(), 0}, {left - pad, top - h - vpad, w + 2.0f * pad, h + 2.0f * vpad},
                 {0, 0, 1, 1}, vertex);
    }
    // Icons, and the caret position after the last piece.
    const float unit = 1.0f / ppu;
    const int iconMargin = std::max(1, layout.pixelSize / 12);
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const Layout::Line& line = layout.lines[li];
        const float x0 = static_cast<float>(layout.width - line.width) * hAlign;
        const float lineTop =
            top - static_cast<float>(li * static_cast<std::size_t>(layout.lineHeight)) * unit;
        for (const Layout::Piece& piece : line.pieces) {
            if (piece.kind != RichTextRun::Kind::Sprite) {
                continue;
            }
            const float iw = static_cast<float>(piece.width - 2 * iconMargin) * unit;
            const float ih =
                static_cast<float>(FontLibrary::Shared().LineHeight(face, layout.pixelSize)) * unit;
            const float ix = left + (x0 + static_cast<float>(piece.x + iconMargin)) * unit;
            // The bottom edge that centres the icon in its line: with a line of 40 and an icon of
            // 30, it lies 35 below the line's top, leaving 5 on each side.
            const float iy = lineTop - (static_cast<float>(layout.lineHeight) * unit + ih) * 0.5f;
            const Rect box{ix, iy, iw, ih};
            if (piece.sprite != nullptr) {
                out.Quad(piece.sprite->texture, box, piece.sprite->uv, Color{1, 1, 1, _color.a});
            } else {
                out.Quad({}, box, {0, 0, 1, 1}, kMissingIcon.WithAlpha(_color.a));
            }
        }
    }
    const Layout::Line& lastLine = layout.lines.back();
    const float lastX = static_cast<float>(layout.width - lastLine.width) * hAlign +
                        static_cast<float>(lastLine.width);
    const float caretHeight = static_cast<float>(layout.lineHeight) * unit;
    const float caretTop = top - static_cast<float>((layout.lines.size() - 1) *
                                                    static_cast<std::size_t>(layout.lineHeight)) *
                                     unit;
    // The caret is at least two pixels wide, or 6% of the font size if that is more: 2.16 units at
    // size 36.
    _caret = {left + lastX * unit, caretTop - caretHeight, std::max(2.0f * unit, _fontSize * 0.06f),
              caretHeight};
}

}  // namespace engine::ui
