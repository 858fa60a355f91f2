/*
 * Manages a renderer's material slots and the private copies made from them. Setters turn raw
 * pointers into shared ownership through Hold and leave the slots as they were if that fails.
 * Getters for the renderer's own materials go through Own, which swaps a copy into the slot and
 * records it in copies_, the list that decides what this renderer destroys.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Engine {

// copies_ is left empty on purpose: the new renderer's first GetMaterial then makes its own copy,
// even of a material that is already a copy.
Renderer::Renderer(const Renderer& other) : Component(other), slots_(other.slots_) {}

Renderer::~Renderer() { DestroyCopies(); }

void Renderer::OnDestroy() { DestroyCopies(); }

// Runs from both OnDestroy and the destructor; clearing the list makes the second run do nothing.
void Renderer::DestroyCopies() {
    for (auto& c : copies_) Object::Destroy(c.get());
    copies_.clear();
}

// Null comes back both for a null argument and for a refused material, so callers test the
// argument as well.
std::shared_ptr<Material> Renderer::Hold(Material* material) const {
    if (!material) return nullptr;
    auto held = std::static_pointer_cast<Material>(material->weak_from_this().lock());
    if (!held) Log::Error("[Render] a material must be made with Material::Create (renderer \"" + Name() + "\")");
    return held;
}

Material* Renderer::GetSharedMaterial() const { return slots_.empty() ? nullptr : slots_.front().get(); }

void Renderer::SetSharedMaterial(Material* material) {
    auto held = Hold(material);
    if (material && !held) return;
    if (slots_.empty())
        slots_.push_back(std::move(held));
    else
        slots_.front() = std::move(held);
}

std::vector<Material*> Renderer::GetSharedMaterials() const {
    std::vector<Material*> out;
    for (auto& m : slots_) out.push_back(m.get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    // Built aside, so one refused material leaves the old slots whole.
    std::vector<std::shared_ptr<Material>> slots;
    for (Material* m : materials) {
        auto held = Hold(m);
        if (m && !held) return;
        slots.push_back(std::move(held));
    }
    slots_ = std::move(slots);
}

Material* Renderer::Own(size_t slot) {
    auto& current = slots_[slot];
    if (!current) return nullptr;
    // Ownership is judged per slot value: if two slots share one material, each gets a separate
    // copy on its first read.
    if (std::find(copies_.begin(), copies_.end(), current) != copies_.end()) return current.get();
    auto copy = std::make_shared<Material>(*current);
    copy->SetName(current->Name() + " (copy)");
    copies_.push_back(copy);
    current = std::move(copy);
    return current.get();
}

Material* Renderer::GetMaterial() { return slots_.empty() ? nullptr : Own(0); }

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(Own(i));
    return out;
}

void SpriteRenderer::SetSprite(Sprite* sprite) {
    if (!sprite) {
        sprite_ = nullptr;
        return;
    }
    // lock() yields null unless a shared_ptr owns the sprite; the previous sprite then stays.
    auto held = std::static_pointer_cast<Sprite>(sprite->weak_from_this().lock());
    if (!held) {
        Log::Error("[Render] a sprite must be owned by a shared_ptr (renderer \"" + Name() + "\")");
        return;
    }
    sprite_ = std::move(held);
}

}  // namespace Engine
