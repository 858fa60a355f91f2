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
    // A stable positive id per property name: a hash of the name, so the same name gives the
    // same id in every context (ids cached in statics stay right across resets). Distinct names
    // in use get distinct ids; a clash fails a contract check. Safe on any thread.
    static int PropertyToID(const std::string& name);
    // The name behind an id that PropertyToID gave in the live context; empty otherwise.
    static std::string PropertyName(int id);

    // Registers the function Blit runs for materials of this shader; a later one replaces it, an
    // empty function removes it. Registrations last until the context ends. Main thread only.
    static void RegisterCpuShader(const std::string& shaderName, CpuShader shader);
    // Null when none is registered. Main thread only.
    static const CpuShader* FindCpuShader(const std::string& shaderName);
};

}  // namespace Engine
