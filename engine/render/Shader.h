#pragma once
// Shader property ids and the CPU shader functions that Graphics::Blit runs headless.
#include <functional>
#include <string>

namespace Engine {

class Material;
class RenderTexture;

// Renders source into target with the material's properties. source may be null.
using CpuShader = std::function<void(const RenderTexture* source, RenderTexture& target, const Material& material)>;

class Shader {
public:
    // A stable positive id per property name for the whole process; the same name always gives
    // the same id. Safe on any thread.
    static int PropertyToID(const std::string& name);
    // The name behind an id; empty for an id no name was given.
    static std::string PropertyName(int id);

    // Registers the function Blit runs for materials of this shader; a later one replaces it, an
    // empty function removes it. Registrations survive engine resets (they are code, not state).
    static void RegisterCpuShader(const std::string& shaderName, CpuShader shader);
    // Null when none is registered.
    static const CpuShader* FindCpuShader(const std::string& shaderName);
};

}  // namespace Engine
