#include "framework/core/Localizator.h"

namespace Framework::Localization {

std::string Localizator::Localize(const std::string& key) {
    return key;
}

}  // namespace Framework::Localization
