/*
 * Makes a label translate itself. TakeLabel reads the key out of the label's text once, before
 * Localize overwrites that text, and every later change of language starts again from the stored
 * key.
 */
#include "shell/LocalizeText.h"

#include <string_view>

#include "engine/base/Format.h"
#include "engine/base/Utf8.h"
#include "engine/core/SceneObject.h"
#include "framework/extensions/StringExtensions.h"
#include "shell/Localizator.h"

namespace Boltwick::Localization {

namespace {

// Works on code points rather than bytes, so letters outside ASCII, such as Cyrillic ones, are
// capitalised without breaking their UTF-8 sequences.
std::string ToUpper(std::string_view text) {
    std::u32string codePoints = Engine::Utf8::Decode(text);
    for (char32_t& c : codePoints) c = Engine::ToUpperSimple(c);
    return Engine::Utf8::Encode(codePoints);
}

}  // namespace

std::string LabelText(const std::string& key, bool isUppercase) {
    std::string text = Localizator::GetString(key);
    if (!isUppercase) return Halcyra::Extensions::StringExtensions::FirstCharToUpper(text);
    std::string out;
    size_t from = 0;
    while (true) {
        size_t at = text.find("\\n", from);
        out += ToUpper(
            std::string_view(text).substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        out += " \n ";
        from = at + 2;
    }
    return out;
}

void LocalizableLabel::Localize() {
    if (Engine::Text* text = _label.Get()) text->SetText(LabelText(_key, IsUppercase));
}

// Must run before the first Localize: afterwards the label shows translated text, which would be
// taken for the key. Without a Text on the object the key stays as it was and Localize does
// nothing.
void LocalizableLabel::TakeLabel() {
    _label = GetComponent<Engine::Text>();
    if (Engine::Text* text = _label.Get()) _key = text->GetText();
}

void LocalizeText::Init() {
    TakeLabel();
    Localize();
}

void LocalizeRichText::Init() {
    TakeLabel();
}

}  // namespace Boltwick::Localization
