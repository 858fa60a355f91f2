/*
 * Reads and writes the JSON file behind a KeyValueFile, apart from anything that depends on the
 * value type. ReadObject must run first: it fixes path_, which SetAside and WriteObject then use,
 * so later writes go to the folder the store was loaded from.
 */
#include "engine/storage/KeyValueFile.h"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

namespace Engine::Detail {

std::optional<nlohmann::json> KeyValueFileBase::ReadObject() {
    // The dereference relies on fileName_ being a plain file name, since DataPath gives nullopt
    // for others.
    path_ = *DataPath(fileName_);
    auto text = File::ReadAllText(path_, Fs());
    if (!text) {
        if (errno != ENOENT)
            Log::Warning(fmt::format("{} cannot read {} ({}); starting empty", tag_, path_,
                                     std::generic_category().message(errno)));
        return std::nullopt;
    }
    // Parse errors quote the text around the fault, which may be a secret: they are never shown.
    auto content = nlohmann::json::parse(*text, nullptr, false);
    if (content.is_discarded() || !content.is_object()) {
        SetAside();
        return std::nullopt;
    }
    return content;
}

void KeyValueFileBase::SetAside() {
    // Rename replaces its target, so an earlier ".bad" file is lost and only the latest damaged
    // one is kept.
    std::string aside = path_ + ".bad";
    if (Fs().Rename(path_, aside) == 0)
        Log::Warning(fmt::format("{} {} is damaged; moved it to {} and starting empty", tag_, path_, aside));
    else
        Log::Warning(fmt::format("{} {} is damaged and could not be moved aside ({}); starting empty", tag_,
                                 path_, std::generic_category().message(errno)));
}

bool KeyValueFileBase::WriteObject(const nlohmann::json& content) {
    // Invalid UTF-8 in a value becomes U+FFFD rather than an exception.
    auto result =
        AtomicWrite(path_, content.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", Fs());
    if (!result) Log::Error(fmt::format("{} {}", tag_, result.Error));
    unsaved_ = !result.Ok;
    return result.Ok;
}

}  // namespace Engine::Detail
