/*
 * Turns the record of a dictionary repair into one warning, with the sizes found first and then
 * only the corrections that were made.
 */
#include "framework/collections/CustomDictionary.h"

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace External::Detail {

void LogDictionaryRepair(const DictionaryRepair& r) {
    std::string text =
        fmt::format("[CustomDictionary] repaired a damaged saved dictionary: keys {}, values {}, count {}",
                    r.keysLength, r.valuesLength, r.count);
    // For example, 5 keys, 3 values and a kept length of 3 add "arrays cut to 3".
    if (r.keysLength != r.valuesLength) text += fmt::format("; arrays cut to {}", r.keptLength);
    if (r.count != r.keptCount) text += fmt::format("; count set to {}", r.keptCount);
    if (r.grownTo != 0) text += fmt::format("; arrays grown to {}", r.grownTo);
    if (r.sparesCleared != 0) text += fmt::format("; {} spare slots cleared", r.sparesCleared);
    Engine::Log::Warning(text);
}

}  // namespace External::Detail
