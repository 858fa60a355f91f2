/*
 * Covers CPU-side render textures, blits through registered shaders, quality levels and
 * screenshots. Painting takes a pooled temporary, copies the target into it, and blits it back
 * through a brush function before returning it to the pool. Screenshots are only queued by the
 * call and are written when the loop finishes a frame. A small PNG reader here checks the file
 * independently by walking its chunks and inflating the pixels with zlib.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

using namespace Engine;

namespace {

// A brush that writes "_BrushStrength" into the red channel at "_Coordinate".
void Brush(const RenderTexture* source, RenderTexture& target, const Material& m) {
    // The constness is cast away only to call GetPixel; the source is not written.
    auto* src = const_cast<RenderTexture*>(source);
    // The whole source is carried over first, so earlier strokes survive and only one pixel
    // changes. Without a source the target starts out clear.
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) target.SetPixel(x, y, src ? src->GetPixel(x, y) : Color::Clear());
    Vector4 at = m.GetVector("_Coordinate");
    // Coordinates are fractions of the size and are cut to whole pixels: (0.5, 0.25) on an 8 x 8
    // target gives x = 4, y = 2. They have to stay below 1, since 1.0 would give column 8.
    int x = static_cast<int>(at.x * static_cast<float>(target.Width()));
    int y = static_cast<int>(at.y * static_cast<float>(target.Height()));
    Color c = target.GetPixel(x, y);
    c.r += m.GetFloat("_BrushStrength");
    target.SetPixel(x, y, c);
}

}  // namespace

TEST(RenderTextureTest, BlitThroughARegisteredShaderPaintsAndOtherwiseCopies) {
    Testing::SteppedLoop loop;
    Shader::RegisterCpuShader("Test/Brush", Brush);
    auto damage = RenderTexture::Make(8, 8, 0, RenderTextureFormat::ARGBFloat);
    ASSERT_TRUE(damage->Create());
    auto brush = Material::Create("Brush", "Test/Brush");
    brush->SetVector("_Coordinate", {0.5f, 0.25f, 0, 0});
    brush->SetFloat("_BrushStrength", 0.1f);

    // The scratch step: copy into a temporary, render it back through the brush, release it.
    for (int i = 0; i < 2; ++i) {
        // The blit needs a source separate from its target, because the brush reads one while
        // writing the other. Releasing the temporary on each pass lets the pool hand it out again.
        RenderTexture* temp = RenderTexture::GetTemporary(8, 8, 0, RenderTextureFormat::ARGBFloat);
        ASSERT_NE(temp, nullptr);
        Graphics::CopyTexture(damage.get(), temp);
        Graphics::Blit(temp, damage.get(), brush.get());
        EXPECT_EQ(brush->GetTexture("_MainTex"), temp);
        RenderTexture::ReleaseTemporary(temp);
    }
    // Two strokes of 0.1 add up on the same pixel, which shows that the second pass started from
    // the result of the first.
    EXPECT_NEAR(damage->GetPixel(4, 2).r, 0.2f, 1e-6f);
    EXPECT_EQ(damage->GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);

    // No shader registered for the material: a plain copy.
    auto plain = Material::Create("Plain", "Unlit/Texture");
    auto out = RenderTexture::Make(8, 8);
    Graphics::Blit(damage.get(), out.get(), plain.get());
    EXPECT_NEAR(out->GetPixel(4, 2).r, 0.2f, 1e-6f);
    // Registering a null function withdraws the brush.
    Shader::RegisterCpuShader("Test/Brush", nullptr);
}

TEST(RenderTextureTest, TemporariesAreReusedOnlyOnceGivenBack) {
    Testing::SteppedLoop loop;
    RenderTexture* a = RenderTexture::GetTemporary(16, 16);
    RenderTexture* b = RenderTexture::GetTemporary(16, 16);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(16, 16), a);
    EXPECT_NE(RenderTexture::GetTemporary(32, 16), a);  // another size is another texture
    // In use are b, the reused a and the 32 x 16 texture. The first loan of a no longer counts, as
    // it was given back.
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 3);
}

TEST(RenderTextureTest, BadSizesAndMismatchedCopiesAreErrors) {
    Testing::LogCapture log;
    // A width of zero makes this size invalid, whatever the variable is called.
    auto tooBig = RenderTexture::Make(0, 16);
    EXPECT_FALSE(tooBig->Create());
    EXPECT_EQ(tooBig->GetPixel(0, 0), Color::Clear());
    auto a = RenderTexture::Make(4, 4);
    auto b = RenderTexture::Make(4, 2);
    a->Fill(Color::Red());
    // The heights differ, 4 against 2, so nothing is copied, not even the part that would fit; b
    // stays clear.
    Graphics::CopyTexture(a.get(), b.get());
    EXPECT_EQ(b->GetPixel(0, 0), Color::Clear());
    EXPECT_GE(log.Count(LogType::Error, "[Render]"), 2);
    a->Release();
    EXPECT_FALSE(a->IsCreated());
}

TEST(QualityTest, LevelIsClampedToThePresets) {
    Testing::SteppedLoop loop;
    EXPECT_EQ(QualitySettings::Names().size(), 3u);
    struct Case {
        int set, read;
    } cases[] = {
        {1, 1},   // a preset
        {7, 2},   // above the last: the last
        {-3, 0},  // below 0: 0
    };
    for (auto& c : cases) {
        QualitySettings::SetQualityLevel(c.set);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.read) << c.set;
    }
}

namespace {

// Reads a big-endian 32-bit number, so bytes 0, 0, 0, 80 give 80. Each byte is widened to uint32_t
// before shifting, because a shift by 24 could overflow a signed int. Four bytes must be available
// from at.
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}

struct Png {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> raw;  // filter byte + RGBA per row
};

// Reads the chunks back, checking every CRC, and inflates the image data.
Png ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Png png;
    EXPECT_GT(d.size(), 8u);
    if (d.size() < 8 || d[1] != 'P' || d[2] != 'N' || d[3] != 'G') return png;
    std::vector<uint8_t> idat;
    // Chunks begin after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of CRC, so 12 bytes is the smallest possible chunk.
    for (size_t at = 8; at + 12 <= d.size();) {
        uint32_t len = Be32(d, at);
        std::string type(d.begin() + static_cast<long>(at) + 4, d.begin() + static_cast<long>(at) + 8);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the size len + 4.
        uLong crc = crc32(0, d.data() + at + 4, len + 4);
        EXPECT_EQ(crc, Be32(d, at + 8 + len)) << type;
        if (type == "IHDR") {
            png.width = Be32(d, at + 8);
            png.height = Be32(d, at + 12);
        } else if (type == "IDAT") {
            // Image data may be split over several chunks that together form one zlib stream, so
            // they are joined before inflating.
            idat.insert(idat.end(), d.begin() + static_cast<long>(at) + 8, d.begin() + static_cast<long>(at + 8 + len));
        }
        at += 12 + len;
    }
    // Each row is one filter byte plus four bytes per pixel. For 80 x 60 that is 60 x 321 = 19260
    // bytes.
    png.raw.resize(static_cast<size_t>(png.height) * (png.width * 4 + 1));
    // Passed in as the buffer's capacity and overwritten with the inflated length, so the
    // comparison below detects missing rows.
    uLongf size = png.raw.size();
    EXPECT_EQ(uncompress(png.raw.data(), &size, idat.data(), idat.size()), Z_OK);
    EXPECT_EQ(size, png.raw.size());
    return png;
}

}  // namespace

TEST(ScreenCaptureTest, WritesAPngOfScreenSizeTimesTheFactorAtTheEndOfTheFrame) {
    Testing::SteppedLoop loop;
    Testing::TempDataFolder folder;
    Application::SetScreenSize(40, 30);
    ScreenCapture::SetClearColor({1, 0.5f, 0, 1});
    ScreenCapture::CaptureScreenshot("shot.png", 2);
    EXPECT_FALSE(std::ifstream(folder.File("shot.png")).good());  // not before the end of the frame
    loop.Step();
    Png png = ReadPng(folder.File("shot.png"));
    EXPECT_EQ(png.width, 80u);
    EXPECT_EQ(png.height, 60u);
    ASSERT_FALSE(png.raw.empty());
    EXPECT_EQ(png.raw[0], 0);  // no filter
    // The first pixel is the clear colour: 1 becomes 255, 0.5 x 255 = 127.5 rounds to 128, and 0
    // stays 0.
    EXPECT_EQ(png.raw[1], 255);
    EXPECT_EQ(png.raw[2], 128);
    EXPECT_EQ(png.raw[3], 0);
    EXPECT_EQ(png.raw[4], 255);
    EXPECT_EQ(png.raw.back(), 255);
    EXPECT_EQ(ScreenCapture::PendingCount(), 0);
}

TEST(ScreenCaptureTest, AnUnwritablePathIsAnErrorNotACrash) {
    Testing::SteppedLoop loop;
    Testing::LogCapture log;
    Application::SetScreenSize(4, 4);
    ScreenCapture::CaptureScreenshot("/nonexistent-folder/shot.png");
    // The request itself succeeds; the write is attempted, and the error logged, only in this
    // step.
    loop.Step();
    EXPECT_EQ(log.Count(LogType::Error, "[Render]"), 1);
}
