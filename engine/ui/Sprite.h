#pragma once
// A sprite asset: a name and a size in pixels. Headless it carries no pixels; images and other
// widgets hold it by Ref and compare it by identity.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Image;

class Sprite : public Object {
public:
    // A negative or non-finite extent is taken as 0.
    Sprite(std::string name, Vector2 size);
    // A new sprite owned by the caller (or the asset registry it is handed to); Refs to it read
    // null once the last owner lets go.
    static std::shared_ptr<Sprite> Create(std::string name, Vector2 size);

    Vector2 Size() const { return size_; }
    // A new size reaches the layouts of the enabled images that show the sprite.
    void SetSize(Vector2 size);

    // Engine-internal: the enabled images showing this sprite (Image keeps the list).
    void AddUser(Image* image);
    void RemoveUser(Image* image);

private:
    Vector2 size_;
    std::vector<Ref<Image>> users_;
};

}  // namespace Engine
