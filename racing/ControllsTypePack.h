#pragma once
// The driving-controls pack: it joins a starter's list as one entry. It links nothing yet.
#include <vector>

#include "shell/StarterList.h"

namespace Boltwick::Game {

class ControllsTypePack : public Starters::Pack {
protected:
    const std::vector<Starters::Registration>& Entries() const override {
        static const std::vector<Starters::Registration> none;
        return none;
    }
};

}  // namespace Boltwick::Game
