#pragma once
// The game's texts: one string table of every language, read from the text resource "loc" (XML)
// the first time anything here is used, and the current language.
//
//   <body>
//     <Languages> <English tag="en"/> <Russian tag="ru"/> ... </Languages>
//     <Text>
//       <Line text="garage_is_full"> <en>Garage is full</en> <ru>...</ru> </Line>
//     </Text>
//   </body>
//
// Lookups: keys are matched in lower case; a key without a text in the current language falls
// back to English; a key the table does not hold, or one with neither text, comes back
// lower-cased (a warning once per key); an empty key comes back as it is. A text written empty
// in the table is its lower-cased key. "\n" (backslash, n) in a text is a line break; when a key
// stands on several lines, the last line wins.
//
// A missing resource or a broken table (malformed XML, no body, Languages or Text element, a
// language the device list does not know) leaves the table empty with one error line, and every
// key comes back lower-cased. The table is read once per engine context and never again.
//
// The state lives in the engine context (an engine reset starts afresh). Main thread only.
#include <string>
#include <string_view>

#include "engine/base/Application.h"
#include "engine/base/Signal.h"

namespace Boltwick::Localization {

class Localizator {
public:
    static constexpr std::string_view English = "English";
    static constexpr std::string_view Russian = "Russian";
    static constexpr std::string_view French = "French";
    static constexpr std::string_view Spanish = "Spanish";
    // The preference the chosen language is stored under (nothing reads it back).
    static constexpr std::string_view LanguageKey = "Language";
    // The text resource of the table.
    static constexpr std::string_view Filename = "loc";

    // The text of key in the current language (rules above).
    static std::string GetString(std::string_view key);
    // Sets the current language; English, French, Russian and Spanish are also stored under
    // LanguageKey by name. Then raises OnLocalize.
    static void SetLanguage(Engine::SystemLanguage language);
    static Engine::SystemLanguage Language();
    // Raised after every language change (and once when the table has been read), so labels
    // refresh. Handlers are not owned by the signal.
    static Engine::Signal<>& OnLocalize();
};

}  // namespace Boltwick::Localization
