#pragma once
// Renderers and their material slots. The shared material(s) are read and written as they are;
// the first read of a slot through GetMaterial(s) replaces it with a copy of its own, named
// "<source> (copy)", and later reads return that copy. Writing assigns without a copy. The copies
// die with the renderer.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// Base of the renderers: enabled flag (Component) and material slots.
class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the source's materials, copies included, and owns none of them.
    Renderer(const Renderer& other);
    ~Renderer() override;

    // Slot 0 as it is; null when the renderer has no material.
    Material* GetSharedMaterial() const;
    // Sets slot 0 (adding it when there is none). Materials must be owned by a shared_ptr;
    // another one is refused with an error line.
    void SetSharedMaterial(Material* material);
    std::vector<Material*> GetSharedMaterials() const;
    // Replaces every slot; null entries are kept as empty slots.
    void SetSharedMaterials(const std::vector<Material*>& materials);

    // Slot 0, copied for this renderer on the first read (see the file comment). Null when empty.
    Material* GetMaterial();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Every slot, each copied on its first read.
    std::vector<Material*> GetMaterials();
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
    int MaterialCount() const { return static_cast<int>(slots_.size()); }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Material> Hold(Material* material) const;
    Material* Own(size_t slot);
    void DestroyCopies();
    std::vector<std::shared_ptr<Material>> slots_;
    // Every copy this renderer made; they die with it.
    std::vector<std::shared_ptr<Material>> copies_;
};

// Draws the mesh of the object's MeshFilter; headless only its materials matter.
class MeshRenderer : public Renderer {};

// Shows a sprite tinted by a colour.

class SpriteRenderer : public Renderer {
public:
    Sprite* GetSprite() const { return sprite_.get(); }
    // Keeps the sprite alive; a sprite not owned by a shared_ptr is refused with an error line.
    void SetSprite(Sprite* sprite);
    // Tints the sprite; the framework tweens its alpha.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
};

}  // namespace Engine
