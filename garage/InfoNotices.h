#pragma once
// The garage's refusal notices: a localized title and message under the cross icon, shown until
// the player closes them.
#include <string>

namespace Boltwick::Garage {

void ShowRefusalNotice(const void* sender, const std::string& titleKey, const std::string& messageKey);

}  // namespace Boltwick::Garage
