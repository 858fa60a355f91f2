/*
 * Resolves shader property names to the engine's integer ids; each function-local static runs its
 * lookup on the first call, and later calls return the stored id.
 */
#include "framework/extensions/ShaderTool.h"

#include "engine/render/Shader.h"

namespace Halcyra::Extensions {

int ShaderTool::Color() {
    static const int id = Engine::Shader::PropertyToID("_Color");
    return id;
}
int ShaderTool::PaintColor() {
    static const int id = Engine::Shader::PropertyToID("_PaintColor");
    return id;
}
int ShaderTool::BaseColor() {
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}
int ShaderTool::MainText() {
    static const int id = Engine::Shader::PropertyToID("_MainTex");
    return id;
}

}  // namespace Halcyra::Extensions
