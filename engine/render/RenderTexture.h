#pragma once
// A render texture held on the CPU as a grid of four-float pixels, whatever its format says.
// Pixel (0, 0) is the bottom-left corner; texture coordinates run 0..1 across the texture.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32, Depth, ARGBHalf, RGB565, ARGB4444, ARGB1555, Default, ARGBFloat, RFloat, R8 };

// A CPU render texture; see the file comment.
class RenderTexture : public Texture {
public:
    // depthBits: 0 (none), 16, 24 or 32. Nothing is allocated until Create or first use.
    RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::Default);
    // Owned by the caller; keep the shared_ptr (materials hold textures through it).
    static std::shared_ptr<RenderTexture> Make(int width, int height, int depthBits = 0,
                                               RenderTextureFormat format = RenderTextureFormat::Default);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int Depth() const { return depth_; }
    RenderTextureFormat Format() const { return format_; }

    // Allocates the pixels, cleared to (0, 0, 0, 0). A size below 1 or above 16384 fails with an
    // error line. Creating a created texture does nothing and answers true.
    bool Create();
    bool IsCreated() const { return created_; }
    // Frees the pixels; the texture can be created again.
    void Release();

    // Reading outside the texture gives (0, 0, 0, 0); writing outside does nothing. Both create
    // the texture when needed.
    Color GetPixel(int x, int y);
    void SetPixel(int x, int y, Color value);
    // Nearest pixel to a texture coordinate, clamped to the edges.
    Color Sample(Vector2 uv);
    void Fill(Color value);
    // Row by row from the bottom; empty when the texture cannot be created.
    const std::vector<Color>& Pixels();

    // A texture from the pool with this description; give it back with ReleaseTemporary.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default);
    // Back to the pool; a texture that did not come from GetTemporary is left alone.
    static void ReleaseTemporary(RenderTexture* texture);
    // Temporaries handed out and not yet given back (for tests and leak checks).
    static int TemporariesInUse();

private:
    friend class Graphics;
    int width_, height_, depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    std::vector<Color> pixels_;
};

}  // namespace Engine
