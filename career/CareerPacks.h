#pragma once
// The career's packs, each joining a starter's list as one entry: the video channel's content
// making and the daily bonus. They link nothing yet.
#include <vector>

#include "shell/StarterList.h"

namespace Boltwick::ContentMaking {

class ContentMakingPack : public Starters::Pack {
protected:
    const std::vector<Starters::Registration>& Entries() const override {
        static const std::vector<Starters::Registration> none;
        return none;
    }
};

}  // namespace Boltwick::ContentMaking

namespace Boltwick::Career {

class DailyBonusPack : public Starters::Pack {
protected:
    const std::vector<Starters::Registration>& Entries() const override {
        static const std::vector<Starters::Registration> none;
        return none;
    }
};

}  // namespace Boltwick::Career
