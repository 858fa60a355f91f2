/*
 * Sends text lookups through one replaceable function stored per engine context.
 */
#include "framework/core/Localizator.h"

#include <utility>

#include "engine/base/ContextLocal.h"

namespace Framework::Localization {
namespace {
struct Translator {
    std::function<std::string(const std::string&)> translate;
};
}  // namespace

std::string Localizator::Localize(const std::string& key) {
    // Taken by reference, so a translator must not call SetTranslator while it runs: that would
    // replace the function being executed.
    const auto& translate = Engine::ContextLocal<Translator>().translate;
    return translate ? translate(key) : key;
}

void Localizator::SetTranslator(std::function<std::string(const std::string&)> translate) {
    Engine::ContextLocal<Translator>().translate = std::move(translate);
}

}  // namespace Framework::Localization
