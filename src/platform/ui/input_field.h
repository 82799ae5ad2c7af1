// A one-line text box: a tap focuses it (the platform's text input, the
// on-screen keyboard on phones, turns on), typed UTF-8 arrives through the
// Input service's text events, Backspace deletes the last character, Return
// or a tap elsewhere ends the edit (OnEndEdit), Escape ends it restoring
// the text it had when focused. The content type filters what may be typed
// (digits only for codes and amounts) and characterLimit caps the length in
// characters. Shows its text in a Text child, a placeholder while empty,
// and a blinking caret while focused.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include <string>
#include <string_view>

namespace engine {
enum class Key : std::int32_t;
}  // namespace engine

namespace engine::ui {

class Text;

class InputField final : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType : std::int32_t {
        Standard = 0,
        IntegerNumber = 2,  // digits, a leading minus
        DecimalNumber = 3,  // digits, one point, a leading minus
        Alphanumeric = 4,   // ASCII letters and digits
        Pin = 9,            // digits only
        DigitsOnly = Pin,
    };

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    void ReadFields(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    const std::string& GetText() const { return _text; }
    // Filtered and limited like typing; raises OnValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type);
    // 0: no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    float CaretBlinkRate() const { return _caretBlinkRate; }
    void SetCaretBlinkRate(float blinksPerSecond) { _caretBlinkRate = blinksPerSecond; }
    Color CaretColor() const { return _caretColor; }
    void SetCaretColor(Color c) { _caretColor = c; }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Whether the caret is drawn this frame (focused and in the blink's on half).
    bool CaretVisible() const;

    // Editing, as the text events call it; tools and tests may call it too.
    void AppendText(std::string_view utf8);
    void KeyPressed(Key key);

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;

private:
    std::string Filter(std::string_view existing, std::string_view typed) const;
    void Changed(bool notify);
    void Refresh();

    std::string _text;
    ContentType _contentType = ContentType::Standard;
    int _characterLimit = 0;
    float _caretBlinkRate = 0.85f;
    Color _caretColor = Color::Hex(0x4A2A12);
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;

    bool _focused = false;
    std::string _textWhenFocused;
    double _caretStart = 0.0;
    Subscription _textSub;
    Subscription _keySub;
};

// Draws the caret of the InputField that owns it, at the end of the text.
// Added by the field to its text's entity; not placed by hand.
class InputCaret final : public Graphic {
public:
    void SetField(InputField* field) { _field = field; }
    void PopulateMesh(UiMeshWriter& out) const override;

private:
    Ref<InputField> _field;
};

}  // namespace engine::ui
