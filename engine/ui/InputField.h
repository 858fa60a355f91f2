#pragma once
// Text entry and choice widgets.
//  - InputField: text with a content type and a character limit, value-changed, select and
//    end-of-edit events; takes the keyboard text of the frame while it is selected
//  - Dropdown: options, the chosen index, value-changed
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    // Which characters the field accepts (applied to typed and to set text).
    enum class ContentType {
        Standard,       // anything
        Autocorrected,  // anything
        IntegerNumber,  // digits, a leading '-'
        DecimalNumber,  // digits, one '.', a leading '-'
        Alphanumeric,   // ASCII letters and digits
        Name,           // letters, spaces, '\'' and '-'
        EmailAddress,   // letters, digits and !#$%&'*+-/=?^_`{|}~.@
        Password,       // anything, shown as '*'
        Pin,            // digits, shown as '*'
        Custom          // anything
    };

    InputField() = default;
    InputField(const InputField&) = default;

    const std::string& GetText() const { return text_; }
    // Filters by content type and limit; raises value-changed when the stored text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    // Characters (code points) allowed; 0 means no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    // The text component shows the text (masked for Password and Pin); the placeholder shows
    // only while the text is empty.
    Engine::Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Engine::Text* t);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);
    // What a player sees in the field.
    std::string DisplayedText() const;

    // Raised with the new text on every change.
    UIEvent<std::string>& OnValueChanged() { return onValueChanged_; }
    // Raised with the text on submit (Enter) or when the field loses the selection while editing.
    UIEvent<std::string>& OnEndEdit() { return onEndEdit_; }
    // Raised with the text when the field becomes selected.
    UIEvent<std::string>& OnSelectEvent() { return onSelect_; }

    // Editing: on while selected, until submit or deselection.
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Keyboard text while focused: '\b' removes the last character, '\n' or '\r' submits, other
    // characters are filtered and appended (value-changed for each one kept).
    void ProcessTyped(const std::string& typed);

    // A press selects the field; on a field still selected after a submit it resumes editing
    // (and raises the select event again).
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override;

private:
    void Store(std::string text, bool notify);
    std::string Filter(const std::string& text) const;
    void ShowText();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    bool focused_ = false;
    Ref<Engine::Text> textComponent_;
    Ref<Graphic> placeholder_;
    UIEvent<std::string> onValueChanged_;
    UIEvent<std::string> onEndEdit_;
    UIEvent<std::string> onSelect_;
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    // One entry of the list: its text and an optional sprite.
    struct OptionData {
        std::string Text;
        Ref<Sprite> Image;
    };

    Dropdown() = default;
    Dropdown(const Dropdown&) = default;

    int Value() const { return value_; }
    // Clamped to the options; raises value-changed only on a change; nothing without options.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    UIEvent<int>& OnValueChanged() { return onValueChanged_; }

    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    // The caption shows the chosen option's text.
    Engine::Text* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(Engine::Text* t);
    void RefreshShownValue();

    // Headless the list is a flag: a click opens or closes it.
    bool IsExpanded() const { return expanded_; }
    void Show() { expanded_ = true; }
    void Hide() { expanded_ = false; }
    void OnPointerClick(PointerEventData&) override;

private:
    void Set(int index, bool notify);
    int value_ = 0;
    bool expanded_ = false;
    std::vector<OptionData> options_;
    Ref<Engine::Text> captionText_;
    UIEvent<int> onValueChanged_;
};

}  // namespace Engine
