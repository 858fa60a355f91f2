#pragma once
// Headless drawing between render textures.
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class Graphics {
public:
    // Copies every pixel of src into dst; both must have the same size, otherwise an error line
    // and nothing changes.
    static void CopyTexture(RenderTexture* src, RenderTexture* dst);
    // Renders src into dst. With a material: its "_MainTex" is set to src, then the CPU shader
    // registered for its shader name runs; when none is registered, or without a material, src is
    // copied (resampled to dst's size). A null dst logs an error and does nothing.
    static void Blit(RenderTexture* src, RenderTexture* dst, Material* material = nullptr);
};

}  // namespace Engine
