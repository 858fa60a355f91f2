#include "framework/extensions/StringsExtensions.h"

#include <cstddef>

namespace Extensions {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The byte length of the first `count` code points, or npos when the text has no more than that.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (seen == count) return i;
        ++seen;
    }
    return std::string_view::npos;
}

}  // namespace

std::string StringsExtensions::GetShortVersion(std::string_view text, int charactersToShowCount) {
    const std::size_t count = charactersToShowCount > 0 ? static_cast<std::size_t>(charactersToShowCount) : 0;
    const std::size_t cut = PrefixBytes(text, count);
    if (cut == std::string_view::npos) return std::string(text);
    std::string result(text.substr(0, cut));
    result.append(Dots);
    return result;
}

}  // namespace Extensions
