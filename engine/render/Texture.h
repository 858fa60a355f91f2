#pragma once
// Base of the textures a material can hold as a property.
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class Texture : public Object {
public:
    Texture() = default;
    explicit Texture(std::string name) : Object(std::move(name)) {}
    // Size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace Engine
