/*
 * Implements a render texture as a CPU array of colours that is allocated on first use, and a pool
 * of reusable temporaries. Pixel access, sampling and filling go through Create, so a released
 * texture comes back cleared when next used. The pool lives in the context and owns its textures;
 * callers get raw pointers and hand them back by clearing an in-use flag.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

constexpr int kMaxSize = 16384;

struct PoolEntry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
};
struct PoolState final : ContextPart {
    // The pool's textures die with the context, while every other part still works (their
    // destroyed notifications may reach anything).
    void Stop() override {
        // The list is moved out first, so code reached by a destroyed notification can use the
        // pool without disturbing this loop.
        auto all = std::move(entries);
        entries.clear();
        for (auto& e : all) Object::Destroy(e.texture.get());
    }
    std::vector<PoolEntry> entries;
};
PoolState& Pool() { return Detail::RenderPieceOf<PoolState>(Detail::RenderPiece::RenderTextures); }

// A static vector gives Pixels something to return by reference when the texture cannot be
// created.
const std::vector<Color>& Empty() {
    static const std::vector<Color> empty;
    return empty;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture("RenderTexture"), width_(width), height_(height), depth_(depthBits), format_(format) {}

std::shared_ptr<RenderTexture> RenderTexture::Make(int width, int height, int depthBits, RenderTextureFormat format) {
    return std::make_shared<RenderTexture>(width, height, depthBits, format);
}

bool RenderTexture::Create() {
    if (created_) return true;
    if (width_ < 1 || height_ < 1 || width_ > kMaxSize || height_ > kMaxSize) {
        Log::Error("[Render] cannot create a render texture of " + std::to_string(width_) + " x " +
                   std::to_string(height_));
        return false;
    }
    // Widened to size_t before multiplying, so the pixel count is not computed in int.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear());
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Color>().swap(pixels_);
}

Color RenderTexture::GetPixel(int x, int y) {
    // The bounds test comes before Create, so a read outside the texture allocates nothing.
    // Inside, the index is y * width + x: in a texture 4 wide, pixel (1, 2) is at 9.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !Create()) return Color::Clear();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, Color value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !Create()) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = value;
}

Color RenderTexture::Sample(Vector2 uv) {
    if (!Create()) return Color::Clear();
    // NaN and infinity become 0 here, because converting such a float to int is undefined.
    float u = std::isfinite(uv.x) ? Mathf::Clamp01(uv.x) : 0.0f;
    float v = std::isfinite(uv.y) ? Mathf::Clamp01(uv.y) : 0.0f;
    // A coordinate of exactly 1 would land one past the edge: with width 4, u = 0.5 gives 2, while
    // u = 1 gives 4 and is cut to 3.
    int x = std::min(width_ - 1, static_cast<int>(u * static_cast<float>(width_)));
    int y = std::min(height_ - 1, static_cast<int>(v * static_cast<float>(height_)));
    return GetPixel(x, y);
}

void RenderTexture::Fill(Color value) {
    if (!Create()) return;
    std::fill(pixels_.begin(), pixels_.end(), value);
}

const std::vector<Color>& RenderTexture::Pixels() {
    if (!Create()) return Empty();
    return pixels_;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
    ENGINE_ASSERT_MAIN_THREAD("RenderTexture::GetTemporary");
    auto& pool = Pool();
    for (auto& e : pool.entries) {
        auto& t = *e.texture;
        // Reuse needs an exact match of all four values, so Default and ARGB32 do not stand in for
        // each other. A reused texture is not cleared here and may still hold its last user's
        // pixels.
        if (!e.inUse && t.width_ == width && t.height_ == height && t.depth_ == depthBits && t.format_ == format) {
            e.inUse = true;
            return e.texture.get();
        }
    }
    auto texture = Make(width, height, depthBits, format);
    // A size that Create refuses yields null and never enters the pool.
    if (!texture->Create()) return nullptr;
    texture->SetName("TempBuffer");
    pool.entries.push_back({texture, true});
    return texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    ENGINE_ASSERT_MAIN_THREAD("RenderTexture::ReleaseTemporary");
    // The texture and its pixels stay in the pool for the next matching request. Null matches no
    // entry.
    for (auto& e : Pool().entries)
        if (e.texture.get() == texture) e.inUse = false;
}

int RenderTexture::TemporariesInUse() {
    int n = 0;
    for (auto& e : Pool().entries) n += e.inUse ? 1 : 0;
    return n;
}

namespace Detail {
std::unique_ptr<ContextPart> MakeRenderTexturePiece() { return std::make_unique<PoolState>(); }
}  // namespace Detail

}  // namespace Engine
