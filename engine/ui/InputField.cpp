/*
 * Holds the editing logic of a text field and the selection logic of a dropdown. In the field,
 * typed and set text alike go through Store, which filters, compares with the stored text, updates
 * the visuals and then raises the event. The focus flag decides whether typed text is taken and
 * makes each edit end once. The dropdown sends index changes through Set, and its caption is
 * refreshed whenever the options, the index or the caption component change.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Engine {
namespace {

// The text split into its UTF-8 characters (each a run of bytes).
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (char c : s) {
        // Bytes of the form 10xxxxxx continue a character and others start one: the bytes 61 C3 A9
        // give two entries. A stray continuation byte at the very start gets its own entry, so
        // back() is not called on an empty list and no entry is empty.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || out.empty())
            out.emplace_back(1, c);
        else
            out.back().push_back(c);
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// The limit counts kept characters only, so rejected ones use up no room: IntegerNumber with limit
// 3 turns "1a2b34" into "123". The leading '-' is likewise judged on the output, so "a-5" becomes
// "-5".
std::string InputField::Filter(const std::string& text) const {
    std::string out;
    int count = 0;
    bool hasPoint = false;
    for (const std::string& ch : Characters(text)) {
        if (characterLimit_ > 0 && count >= characterLimit_) break;
        char c = ch[0];
        // A single-line field has no line breaks or tabs.
        if (c == '\n' || c == '\r' || c == '\t') continue;
        bool ascii = ch.size() == 1;
        bool ok = true;
        switch (contentType_) {
            case ContentType::IntegerNumber: ok = ascii && (IsDigit(c) || (c == '-' && out.empty())); break;
            case ContentType::DecimalNumber:
                ok = ascii && (IsDigit(c) || (c == '-' && out.empty()) || (c == '.' && !hasPoint));
                // Updated after the test above, so the first point passes and later ones are
                // dropped: "1.2.3" gives "1.23".
                hasPoint = hasPoint || (ok && c == '.');
                break;
            case ContentType::Alphanumeric: ok = ascii && (IsDigit(c) || IsAsciiLetter(c)); break;
            case ContentType::Name: ok = !ascii || IsAsciiLetter(c) || c == ' ' || c == '\'' || c == '-'; break;
            case ContentType::EmailAddress:
                ok = ascii && (IsDigit(c) || IsAsciiLetter(c) || std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(c) !=
                                                                     std::string_view::npos);
                break;
            case ContentType::Pin: ok = ascii && IsDigit(c); break;
            default: break;
        }
        if (!ok) continue;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Store(std::string text, bool notify) {
    std::string filtered = Filter(text);
    // A rejected character, or one past the limit, filters back to the same text and ends here
    // without an event.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    ShowText();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetText(std::string text) { Store(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Store(std::move(text), false); }

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Store(text_, true);
    // Store returns early when the text is unchanged, yet the masking may differ, as from Standard
    // to Password.
    ShowText();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // Filtering again cuts the tail: "hello" with limit 3 becomes "hel" and raises value-changed.
    Store(text_, true);
}

void InputField::SetTextComponent(Engine::Text* t) {
    textComponent_ = t;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    ShowText();
}

std::string InputField::DisplayedText() const {
    if (contentType_ != ContentType::Password && contentType_ != ContentType::Pin) return text_;
    // One star per character, not per byte.
    return std::string(Characters(text_).size(), '*');
}

void InputField::ShowText() {
    if (auto* t = textComponent_.Get()) t->SetText(DisplayedText());
    if (auto* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() { focused_ = true; }

void InputField::DeactivateInputField() {
    // A submit followed by losing the selection raises end-of-edit once, because the flag is
    // already off the second time.
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnSelect() {
    focused_ = true;
    onSelect_.Invoke(text_);
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnPointerDown(PointerEventData& data) {
    // Read before the base class handles the press, so that only a field selected earlier resumes
    // editing here.
    bool wasSelected = IsSelected();
    Selectable::OnPointerDown(data);
    if (wasSelected && !focused_ && IsEffectivelyInteractable()) OnSelect();
}

void InputField::ProcessTyped(const std::string& typed) {
    if (!focused_ || !IsEffectivelyInteractable()) return;
    for (const std::string& ch : Characters(typed)) {
        char c = ch[0];
        if (c == '\b') {
            // Split again so that backspace removes a whole character and not just its last byte.
            auto chars = Characters(text_);
            if (chars.empty()) continue;
            chars.pop_back();
            std::string shorter;
            for (auto& x : chars) shorter += x;
            Store(std::move(shorter), true);
        } else if (c == '\n' || c == '\r') {
            DeactivateInputField();
            // Text after the line break is dropped: "ab\ncd" ends the edit with "ab" added.
            return;
        } else {
            Store(text_ + ch, true);
        }
    }
}

// ---- Dropdown ----

void Dropdown::Set(int index, bool notify) {
    // std::clamp needs low <= high, which an empty list would break with a high of -1. With three
    // options, index 7 becomes 2 and -2 becomes 0.
    if (options_.empty()) return;
    int clamped = std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Engine::Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    auto* caption = captionText_.Get();
    if (!caption) return;
    // The index can lie past the end after SetOptions with a shorter list; the caption is then
    // empty.
    bool valid = value_ >= 0 && value_ < static_cast<int>(options_.size());
    caption->SetText(valid ? options_[static_cast<size_t>(value_)].Text : std::string());
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsEffectivelyInteractable()) expanded_ = !expanded_;
}

}  // namespace Engine
