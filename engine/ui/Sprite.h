#pragma once
// A sprite asset: a name and a size in pixels. Headless it carries no pixels; images and other
// widgets hold it by Ref and compare it by identity.
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Sprite : public Object {
public:
    // A negative or non-finite extent is taken as 0.
    Sprite(std::string name, Vector2 size);
    // A new sprite owned by the caller (or the asset registry it is handed to); Refs to it read
    // null once the last owner lets go.
    static std::shared_ptr<Sprite> Create(std::string name, Vector2 size);

    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);

private:
    Vector2 size_;
};

}  // namespace Engine
