#pragma once
// Shortening texts for labels (nicknames and the like).
#include <string>
#include <string_view>

namespace Extensions {

class StringsExtensions {
public:
    static constexpr std::string_view Dots = "...";

    // The text when it has at most charactersToShowCount characters (code points); otherwise its
    // first charactersToShowCount characters followed by Dots. A negative count is taken as 0; a
    // missing text gives the empty text. Never cuts inside a UTF-8 sequence.
    static std::string GetShortVersion(std::string_view text, int charactersToShowCount = 7);
    static std::string GetShortVersion(const char* text, int charactersToShowCount = 7) {
        return text == nullptr ? std::string()
                               : GetShortVersion(std::string_view(text), charactersToShowCount);
    }
};

}  // namespace Extensions
