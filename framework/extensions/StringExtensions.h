#pragma once
// Text helpers: numbered placeholders and a capital first letter.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Format.h"

namespace Halcyra::Extensions {

class StringExtensions {
public:
    // text with "{0}", "{1}"... filled from arguments (composite formatting, the device
    // language's decimal separator). Only text is a pattern: the arguments are written as they
    // are, braces included. A text that is not a valid pattern for these arguments (a stray
    // brace, a placeholder without an argument) is logged and returned unchanged.
    static std::string PasteValues(std::string_view text, const std::vector<Engine::FormatArg>& arguments);
    template <class... Args>
    static std::string PasteValues(std::string_view text, const Args&... arguments) {
        return PasteValues(text, std::vector<Engine::FormatArg>{Engine::FormatArg(arguments)...});
    }

    // The text with its first character upper-cased (Unicode simple case mapping), the rest
    // unchanged; the empty text for an empty or missing input.
    static std::string FirstCharToUpper(std::string_view input);
    static std::string FirstCharToUpper(const char* input) {
        return input == nullptr ? std::string() : FirstCharToUpper(std::string_view(input));
    }
};

}  // namespace Halcyra::Extensions
