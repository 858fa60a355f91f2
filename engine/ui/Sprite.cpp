#include "engine/ui/Sprite.h"

#include <cmath>

namespace Engine {
namespace {
float Extent(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
}  // namespace

Sprite::Sprite(std::string name, Vector2 size) : Object(std::move(name)) { SetSize(size); }

std::shared_ptr<Sprite> Sprite::Create(std::string name, Vector2 size) {
    return std::make_shared<Sprite>(std::move(name), size);
}

void Sprite::SetSize(Vector2 size) { size_ = {Extent(size.x), Extent(size.y)}; }

}  // namespace Engine
