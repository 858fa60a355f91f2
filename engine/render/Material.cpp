/*
 * Stores each kind of property in its own map keyed by property id, so one id can hold a colour
 * and a float independently. Getters look up without inserting, which keeps HasProperty false for
 * properties that were only read. Copies duplicate the maps but share the textures, since those
 * are held by shared_ptr.
 */
#include "engine/render/Material.h"

#include "engine/base/Log.h"

namespace Engine {
namespace {
int MainColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
}  // namespace

Material::Material(std::string name, std::string shaderName) : Object(std::move(name)), shaderName_(std::move(shaderName)) {}

Material::Material(const Material& other)
    : Object(other),
      shaderName_(other.shaderName_),
      colors_(other.colors_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_) {}

std::shared_ptr<Material> Material::Create(std::string name, std::string shaderName) {
    return std::make_shared<Material>(std::move(name), std::move(shaderName));
}

bool Material::HasProperty(int id) const {
    // A texture explicitly set to null still has an entry and counts as present.
    return colors_.count(id) || floats_.count(id) || vectors_.count(id) || textures_.count(id);
}

Color Material::GetColor(int id) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? Color::Clear() : it->second;
}

Color Material::MainColor() const { return GetColor(MainColorId()); }
void Material::SetMainColor(Color value) { SetColor(MainColorId(), value); }

float Material::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(int id) const {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? Vector4{} : it->second;
}

Texture* Material::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.get();
}

void Material::SetTexture(int id, Texture* texture) {
    if (!texture) {
        textures_[id] = nullptr;
        return;
    }
    // Locking the weak reference yields a pointer that shares ownership with the existing holders.
    // Wrapping the raw pointer in a new shared_ptr would delete the texture twice. The result is
    // null when no shared_ptr owns it.
    auto held = std::static_pointer_cast<Texture>(texture->weak_from_this().lock());
    if (!held) {
        Log::Error("[Render] a texture property needs a texture owned by a shared_ptr; \"" + Shader::PropertyName(id) +
                   "\" on \"" + Name() + "\" is left unchanged");
        return;
    }
    textures_[id] = std::move(held);
}

void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    // Whole maps are replaced, not merged, so properties set only on this material disappear.
    shaderName_ = other.shaderName_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
}

}  // namespace Engine
