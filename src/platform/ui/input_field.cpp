/*
 * Keeps one line of UTF-8 text and edits it while focused. SetText, SetTextWithoutNotify and
 * AppendText pass their input through Filter, then Changed restarts the caret blink, updates the
 * text and placeholder and may raise OnValueChanged. ActivateInputField subscribes to the Input
 * service and DeactivateInputField drops those subscriptions, so keys and text arrive only between
 * the two. InputCaret sits on the text's entity and asks the field whether to draw.
 */
#include "platform/ui/input_field.h"

#include "platform/input/input.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_mesh_writer.h"

#include <cctype>
#include <cmath>

namespace engine::ui {

namespace {

// Reads the length from the lead byte's high bits: 0xC3 >> 5 is 6, so two bytes. A stray
// continuation byte counts as 1, which keeps callers moving forward.
std::size_t Utf8Length(unsigned char lead) {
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
    return 1;
}

std::size_t CountCharacters(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += Utf8Length(static_cast<unsigned char>(s[i]))) {
        ++n;
    }
    return n;
}

bool IsDigit(std::string_view ch) {
    return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
}

}  // namespace

void InputField::ReadFields(FieldReader& fields) {
    Selectable::ReadFields(fields);
    fields.Read("text", _text);
    fields.Read("contentType", _contentType);
    fields.Read("characterLimit", _characterLimit);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    // Ends the edit first, so the subscriptions that capture this are gone while the field is
    // disabled; OnEndEdit is raised as usual.
    if (_focused) {
        DeactivateInputField();
    }
    Selectable::OnDisable();
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    // Filters the current text again from empty: "12a" switched to Pin becomes "12" and raises
    // OnValueChanged, while text that already fits raises nothing.
    SetText(std::string(_text));
}

void InputField::SetCharacterLimit(int limit) {
    // A negative limit is stored as 0, no limit. Lowering it cuts from the end: "12345" with limit
    // 3 becomes "123".
    _characterLimit = limit < 0 ? 0 : limit;
    SetText(std::string(_text));
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    if (text != nullptr) {
        text->SetSupportRichText(false);  // what is typed shows as typed
        Entity& e = text->GetEntity();
        InputCaret* caret = e.GetComponent<InputCaret>();
        // Reuses a caret already on the text's entity, so setting the same text twice doesn't add
        // a second one.
        if (caret == nullptr) {
            caret = e.AddComponent<InputCaret>();
        }
        caret->SetField(this);
        caret->SetRaycastTarget(false);
    }
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

// Keeps existing unchecked and appends the characters of typed that pass. Rejected characters
// don't use up the limit: with Pin, limit 3, existing "12" and typed "a34", the letter is skipped,
// 3 is added and 4 stops the loop, giving "123".
std::string InputField::Filter(std::string_view existing, std::string_view typed) const {
    std::string out(existing);
    std::size_t count = CountCharacters(out);
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t len =
            std::min(Utf8Length(static_cast<unsigned char>(typed[i])), typed.size() - i);
        const std::string_view ch = typed.substr(i, len);
        i += len;
        if (_characterLimit > 0 && count >= static_cast<std::size_t>(_characterLimit)) {
            break;
        }
        bool ok = true;
        switch (_contentType) {
            case ContentType::Standard:
                ok = ch != "\n" && ch != "\r";
                break;
            case ContentType::Pin:
                ok = IsDigit(ch);
                break;
            case ContentType::IntegerNumber:
                // out includes the existing text, so a minus passes only as the very first
                // character; after "5" it is dropped.
                ok = IsDigit(ch) || (ch == "-" && out.empty());
                break;
            case ContentType::DecimalNumber:
                ok = IsDigit(ch) || (ch == "-" && out.empty()) ||
                     (ch == "." && out.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                // The cast matters: std::isalnum is undefined for negative char values.
                ok = ch.size() == 1 && std::isalnum(static_cast<unsigned char>(ch[0])) != 0;
                break;
        }
        if (ok) {
            out += ch;
            ++count;
        }
    }
    return out;
}

void InputField::SetText(std::string_view text) {
    const std::string filtered = Filter({}, text);
    // Compares after filtering, so a handler of OnValueChanged that sets the same text again
    // doesn't loop.
    if (filtered != _text) {
        _text = filtered;
        Changed(true);
    }
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    _text = Filter({}, text);
    Changed(false);
}

void InputField::AppendText(std::string_view utf8) {
    if (!_focused || !IsInteractable()) {
        return;
    }
    const std::string next = Filter(_text, utf8);
    if (next != _text) {
        _text = next;
        Changed(true);
    }
}

void InputField::KeyPressed(Key key) {
    if (!_focused) {
        return;
    }
    switch (key) {
        case Key::Backspace:
            if (!_text.empty()) {
                // Erases a whole character: for "é" (C3 A9) the loop steps from A9 back to C3 and
                // both bytes go.
                std::size_t i = _text.size() - 1;
                // Step back over continuation bytes to the character's start.
                while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) {
                    --i;
                }
                _text.erase(i);
                Changed(true);
            }
            break;
        case Key::Return:
            DeactivateInputField();
            break;
        case Key::Escape: {
            // Compared before the restore overwrites _text. Listeners get OnValueChanged with the
            // restored text first, then OnEndEdit.
            const bool changed = _text != _textWhenFocused;
            _text = _textWhenFocused;
            Changed(changed);
            DeactivateInputField();
            break;
        }
        default:
            break;
    }
}

void InputField::Changed(bool notify) {
    // Restarting the blink keeps the caret lit while typing. The refresh precedes the event, so
    // listeners find the display up to date.
    _caretStart = GetTime().RealtimeSinceStartup();
    Refresh();
    if (notify) {
        OnValueChanged.Raise(_text);
    }
}

void InputField::Refresh() {
    if (Text* t = _textComponent.Get()) {
        t->SetText(_text);
    }
    if (Graphic* p = _placeholder.Get()) {
        p->SetEnabled(_text.empty());
    }
}

void InputField::ActivateInputField() {
    if (_focused || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Set before the selection changes, so a nested call to ActivateInputField returns at once.
    _focused = true;
    _textWhenFocused = _text;
    _caretStart = GetTime().RealtimeSinceStartup();
    if (auto* events = EventSystem::Current(GetWorld());
        events != nullptr && events->CurrentSelectedGameObject() != &GetEntity()) {
        events->SetSelectedGameObject(&GetEntity());
    }
    if (Input* input = GetWorld().GetService<Input>()) {
        _textSub = input->OnTextInput.Subscribe([this](const std::string& s) { AppendText(s); });
        _keySub = input->OnKeyPressed.Subscribe([this](Key k) { KeyPressed(k); });
        input->SetTextInputActive(true);
    }
}

void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    // Cleared first: if an OnEndEdit listener deselects the field, the nested call returns early
    // and the event isn't raised twice.
    _focused = false;
    _textSub.Reset();
    _keySub.Reset();
    if (Input* input = GetWorld().GetService<Input>()) {
        input->SetTextInputActive(false);
    }
    OnEndEdit.Raise(_text);
}

bool InputField::CaretVisible() const {
    if (!_focused) {
        return false;
    }
    if (_caretBlinkRate <= 0.0f) {
        return true;
    }
    // Counts blink cycles since the last restart; the first half of each is lit. At rate 0.85, 0.5
    // s gives 0.425 (shown) and 0.7 s gives 0.595 (hidden).
    const double t = (GetTime().RealtimeSinceStartup() - _caretStart) * _caretBlinkRate;
    return t - std::floor(t) < 0.5;
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // Losing the selection keeps what was typed, unlike Escape.
    DeactivateInputField();
}

void InputCaret::PopulateMesh(UiMeshWriter& out) const {
    const InputField* field = _field.Get();
    const Text* text = GetComponent<Text>();
    if (field == nullptr || text == nullptr || !field->CaretVisible()) {
        return;
    }
    out.Quad({}, text->CaretRect(), {0, 0, 1, 1}, field->CaretColor());
}

}  // namespace engine::ui
