#pragma once
// A material asset: a name, a shader name and named colour, float, vector and texture properties,
// set and read by name or by Shader::PropertyToID. "_Color" is the main colour. Renderers share a
// material until one asks for its own copy (see Renderer).
#include <map>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

// A material asset; see the file comment.
class Material : public Object {
public:
    explicit Material(std::string name = "New Material", std::string shaderName = "Standard");
    // A new material (fresh instance id) with the same name, shader and properties.
    Material(const Material& other);
    // Materials must be owned by a shared_ptr for renderers and Refs to hold them.
    static std::shared_ptr<Material> Create(std::string name, std::string shaderName = "Standard");

    const std::string& ShaderName() const { return shaderName_; }
    void SetShaderName(std::string name) { shaderName_ = std::move(name); }

    // Reading a property that was never set gives the zero value (colour (0, 0, 0, 0), null texture).
    bool HasProperty(int id) const;
    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }

    Color GetColor(int id) const;
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetColor(int id, Color value) { colors_[id] = value; }
    void SetColor(const std::string& name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    // The "_Color" property.
    Color MainColor() const;
    void SetMainColor(Color value);

    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetFloat(int id, float value) { floats_[id] = value; }
    void SetFloat(const std::string& name, float value) { SetFloat(Shader::PropertyToID(name), value); }

    Vector4 GetVector(int id) const;
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 value) { vectors_[id] = value; }
    void SetVector(const std::string& name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }

    // The material keeps the texture alive while it holds it. A texture not owned by a shared_ptr
    // is refused with an error line.
    Texture* GetTexture(int id) const;
    Texture* GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
    void SetTexture(int id, Texture* texture);
    void SetTexture(const std::string& name, Texture* texture) { SetTexture(Shader::PropertyToID(name), texture); }

    // Copies every property and the shader name of other; the name stays.
    void CopyPropertiesFrom(const Material& other);

private:
    std::string shaderName_;
    std::map<int, Color> colors_;
    std::map<int, float> floats_;
    std::map<int, Vector4> vectors_;
    std::map<int, std::shared_ptr<Texture>> textures_;
};

}  // namespace Engine
