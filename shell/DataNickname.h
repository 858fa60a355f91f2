#pragma once
// The player's display name, shown on the profile window and every name label. "Player" until
// the account read of the menu's UsernameSystem completes; only that system changes it.
#include <string>

#include "framework/entities/DataComponent.h"

namespace Boltwick::Profile {

class DataNickname final : public Components::DataComponent<DataNickname> {
public:
    std::string Value = "Player";
};

}  // namespace Boltwick::Profile
