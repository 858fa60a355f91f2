#pragma once
// The base of the framework's factories: editor-made asset objects, registered in the Core of each
// scene whose starter lists them, that keep their field values from one scene to the next.
#include <string>
#include <utility>

#include "engine/render/Assets.h"

namespace Halcyra {

// Marker of factories.
class IFactory {
public:
    virtual ~IFactory() = default;
};

class Factory : public Engine::ScriptableAsset, public IFactory {
public:
    explicit Factory(std::string name) : ScriptableAsset(std::move(name)) {}
};

}  // namespace Halcyra
