#pragma once
// The advices the loading screen picks from: localization keys, set in the editor.
#include <string>
#include <vector>

#include "engine/render/Assets.h"

namespace Boltwick::Loading {

class IAdvicesPack {
public:
    virtual ~IAdvicesPack() = default;
    virtual const std::vector<std::string>& Values() const = 0;
};

class AdvicesScriptablePack : public Engine::ScriptableAsset, public IAdvicesPack {
public:
    using Engine::ScriptableAsset::ScriptableAsset;
    const std::vector<std::string>& Values() const override { return values; }

    std::vector<std::string> values;
};

}  // namespace Boltwick::Loading
