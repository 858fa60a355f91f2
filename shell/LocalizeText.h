#pragma once
// Labels whose editor text is a localization key: LocalizeText (a plain label) localizes as soon
// as its object wakes, LocalizeRichText (a rich-text label) first when it is enabled. A normal
// label gets a capital first letter and keeps the rest as the table has it; an upper-case label
// is capitals throughout, its pieces between "\n" (backslash, n) joined by " \n ".
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "shell/LocalizableComponent.h"

namespace Boltwick::Localization {

// What both labels share: the label of their own object and its key.
class LocalizableLabel : public LocalizableComponent {
public:
    bool IsUppercase = false;

    void Localize() override;
    const std::string& Key() const { return _key; }

protected:
    // Takes the label on its own object and its current text as the key.
    void TakeLabel();

private:
    Engine::Ref<Engine::Text> _label;
    std::string _key;
};

class LocalizeText : public LocalizableLabel {
public:
    // Takes the label and localizes it.
    void Init() override;
};

class LocalizeRichText : public LocalizableLabel {
public:
    // Takes the label; it localizes when enabled.
    void Init() override;
};

// The key's text in the current language as a label shows it (the rules above).
std::string LabelText(const std::string& key, bool isUppercase);

}  // namespace Boltwick::Localization
