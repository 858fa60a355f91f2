/*
 * Fills numbered placeholders and capitalises a first letter through the engine's formatter and
 * case mapper, turning a format error into a warning.
 */
#include "framework/extensions/StringExtensions.h"

#include "engine/base/Log.h"

namespace Halcyra::Extensions {

std::string StringExtensions::PasteValues(std::string_view text,
                                          const std::vector<Engine::FormatArg>& arguments) {
    try {
        return Engine::FormatList(Engine::NumberCulture::Device, text, arguments);
    } catch (const Engine::FormatError& e) {
        // The warning carries the formatter's message, not the text that failed.
        Engine::Log::Warning(std::string("[StringExtensions] text left unformatted: ") + e.what());
        return std::string(text);
    }
}

std::string StringExtensions::FirstCharToUpper(std::string_view input) {
    if (input.empty()) return {};
    return Engine::UpperFirst(input);
}

}  // namespace Halcyra::Extensions
