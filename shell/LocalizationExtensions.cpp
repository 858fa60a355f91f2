/*
 * Forwards lookups to Localizator, so callers need not include its header.
 */
#include "shell/LocalizationExtensions.h"

#include "shell/Localizator.h"

namespace Boltwick::Localization {

std::string LocalizationExtensions::Localize(std::string_view key) {
    return Localizator::GetString(key);
}

}  // namespace Boltwick::Localization
