/*
 * Turns property names into hashed ids and keeps the CPU shader functions by name, both in the
 * context's shader piece. The id tables are guarded by a mutex because ids may be asked for on any
 * thread; the function map has no lock and belongs to the main thread.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/base/Assert.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

struct ShaderState final : ContextPart {
    // Names seen in this context, for PropertyName and to catch two names sharing an id.
    std::mutex mutex;
    std::unordered_map<int, std::string> names;
    std::map<std::string, CpuShader> shaders;
};

// Lets the id functions work with no live context; S() asserts instead.
ShaderState* SOrNull() {
    return static_cast<ShaderState*>(Detail::RenderPieceOrNull(Detail::RenderPiece::Shaders));
}
ShaderState& S() { return Detail::RenderPieceOf<ShaderState>(Detail::RenderPiece::Shaders); }

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    const int id = Detail::NameId(name);
    if (ShaderState* s = SOrNull()) {
        std::lock_guard lock(s->mutex);
        // emplace keeps the first name recorded for an id, so a different name with the same hash
        // shows up in the check below.
        auto [it, added] = s->names.emplace(id, name);
        ENGINE_ASSERT(added || it->second == name, "two shader property names share an id: rename one");
        (void)it;
        (void)added;
    }
    return id;
}

std::string Shader::PropertyName(int id) {
    ShaderState* s = SOrNull();
    if (!s) return {};
    std::lock_guard lock(s->mutex);
    auto it = s->names.find(id);
    // Returned by value, copied while the lock is held.
    return it == s->names.end() ? std::string() : it->second;
}

void Shader::RegisterCpuShader(const std::string& shaderName, CpuShader shader) {
    ENGINE_ASSERT_MAIN_THREAD("Shader::RegisterCpuShader");
    if (shader)
        S().shaders[shaderName] = std::move(shader);
    else
        S().shaders.erase(shaderName);
}

const CpuShader* Shader::FindCpuShader(const std::string& shaderName) {
    auto& shaders = S().shaders;
    auto it = shaders.find(shaderName);
    // Map nodes do not move, so the pointer survives other registrations; removing this shader
    // ends it.
    return it == shaders.end() ? nullptr : &it->second;
}

namespace Detail {
std::unique_ptr<ContextPart> MakeShaderPiece() { return std::make_unique<ShaderState>(); }
}  // namespace Detail

}  // namespace Engine
