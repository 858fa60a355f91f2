/*
 * Holds a sprite's size and tells the images registered as its users when that size really
 * changes.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace Engine {
namespace {
// Infinity and NaN also become 0.
float Extent(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
}  // namespace

Sprite::Sprite(std::string name, Vector2 size) : Object(std::move(name)) { SetSize(size); }

std::shared_ptr<Sprite> Sprite::Create(std::string name, Vector2 size) {
    return std::make_shared<Sprite>(std::move(name), size);
}

void Sprite::SetSize(Vector2 size) {
    Vector2 now{Extent(size.x), Extent(size.y)};
    if (now == size_) return;
    size_ = now;
    // The images' layouts were sized from the old size.
    auto users = users_;
    // Walks a copy, so the list may change while images respond; images that are gone are skipped.
    for (auto& u : users)
        if (Image* image = u.Get()) image->SpriteResized();
}

void Sprite::AddUser(Image* image) {
    // Dropping dead entries here keeps the list from growing. Duplicates are not checked, and
    // RemoveUser takes out one entry per call.
    std::erase_if(users_, [](const Ref<Image>& u) { return !u; });
    users_.emplace_back(image);
}

void Sprite::RemoveUser(Image* image) {
    auto it =
        std::find_if(users_.begin(), users_.end(), [&](const Ref<Image>& u) { return u.Raw() == image; });
    if (it != users_.end()) users_.erase(it);
}

}  // namespace Engine
