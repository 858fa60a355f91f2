/*
 * Fills one render texture from another on the CPU. Blit hands the work to the material's CPU
 * shader if one is registered, and otherwise picks CopyTexture for equal sizes or Resample for the
 * rest. Both entry points call Create on a texture before touching its pixels and give up when
 * that fails.
 */
#include "engine/render/Graphics.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Signal.h"

namespace Engine {
namespace {

void Resample(RenderTexture* src, RenderTexture& dst) {
    int w = dst.Width(), h = dst.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres: for a width of 4, x = 0 gives 0.125 and x = 3 gives 0.875.
            // A null src fills dst with the clear colour.
            Vector2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
            dst.SetPixel(x, y, src ? src->Sample(uv) : Color::Clear());
        }
}

}  // namespace

void Graphics::CopyTexture(RenderTexture* src, RenderTexture* dst) {
    if (!src || !dst) {
        Log::Error("[Render] CopyTexture needs a source and a destination");
        return;
    }
    if (src->Width() != dst->Width() || src->Height() != dst->Height()) {
        Log::Error("[Render] CopyTexture between textures of different sizes (" + std::to_string(src->Width()) + " x " +
                   std::to_string(src->Height()) + " to " + std::to_string(dst->Width()) + " x " +
                   std::to_string(dst->Height()) + ")");
        return;
    }
    if (src == dst) return;
    if (!src->Create() || !dst->Create()) return;
    dst->pixels_ = src->pixels_;
}

void Graphics::Blit(RenderTexture* src, RenderTexture* dst, Material* material) {
    if (!dst) {
        Log::Error("[Render] Blit needs a destination texture");
        return;
    }
    if (!dst->Create()) return;
    if (material) {
        static const int mainTex = Shader::PropertyToID("_MainTex");
        // If SetTexture refuses src, the material keeps its earlier texture, but the shader still
        // receives src as an argument.
        material->SetTexture(mainTex, src);
        if (const CpuShader* shader = Shader::FindCpuShader(material->ShaderName())) {
            try {
                (*shader)(src, *dst, *material);
            } catch (...) {
                LogCallbackException("CPU shader");
            }
            // Also reached after an exception: dst keeps what the shader wrote and no plain copy
            // follows.
            return;
        }
    }
    if (src == dst) return;
    if (src && src->Width() == dst->Width() && src->Height() == dst->Height())
        CopyTexture(src, dst);
    else
        Resample(src, *dst);
}

}  // namespace Engine
