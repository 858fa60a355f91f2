// What engine/render keeps lives and dies with the engine context.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/render/AssetLoader.h"
#include "engine/render/Animator.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

using namespace Engine;

// Puts a non-default value or a pending request into each store, resets the engine, and then reads
// every store back through its public calls.
TEST(RenderContextTest, ANewContextStartsWithNoAssetsAndTheDefaultSettings) {
    Testing::SteppedLoop loop;
    Testing::TempDataFolder folder;
    // These references do not own their targets, so they can show that the old context's objects
    // are really gone.
    Ref<TextAsset> text = Assets::AddText("loc", "hello");
    Ref<RenderTexture> temporary = RenderTexture::GetTemporary(8, 8);
    QualitySettings::SetQualityLevel(0);
    ScreenCapture::SetClearColor(Color::Red());
    ScreenCapture::CaptureScreenshot("shot.png");
    Shader::RegisterCpuShader("Test/Brush", [](const RenderTexture*, RenderTexture&, const Material&) {});
    // Holding the operation keeps it readable after the reset, when the loader has already
    // forgotten it.
    std::shared_ptr<InstantiateOperation> load = AssetLoader::InstantiateAsync("Car");

    Testing::ResetEngine();

    EXPECT_FALSE(text.IsAlive());
    EXPECT_FALSE(temporary.IsAlive());
    EXPECT_EQ(Assets::Count(), 0);
    EXPECT_EQ(Assets::Load<TextAsset>("loc"), nullptr);
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(ScreenCapture::ClearColor(), (Color{0.19f, 0.3f, 0.47f, 1.0f}));
    EXPECT_EQ(ScreenCapture::PendingCount(), 0);
    EXPECT_EQ(Shader::FindCpuShader("Test/Brush"), nullptr);
    EXPECT_EQ(AssetLoader::PendingCount(), 0);
    // Three frames give a leftover load or screenshot ample chance to run if the reset had failed
    // to drop it.
    loop.Frames(3);
    // What was asked of the old context never happens in the new one.
    EXPECT_FALSE(load->IsDone());
    EXPECT_FALSE(std::ifstream(folder.File("shot.png")).good());
}

TEST(RenderContextTest, IdsCachedBeforeAResetStillNameTheirProperty) {
    auto before = Material::Create("Before", "Car/Paint");
    // Caches the id of "_Color" in a static on first use.
    before->SetMainColor(Color::Red());
    // Plain integers like these survive a reset in callers' statics. If numbering started over,
    // one of the new names below could receive the id of "_Color", and a cached write would land
    // in the wrong property.
    const int color = Shader::PropertyToID("_Color");
    const int speed = Animator::StringToHash("Speed");

    Testing::ResetEngine();

    // Names first asked for in the new context must not take over the cached ids.
    for (const char* name : {"_Fresh", "_Other", "_Third"})
        EXPECT_NE(Shader::PropertyToID(name), color) << name;
    EXPECT_NE(Animator::StringToHash("Fresh"), speed);
    EXPECT_EQ(Shader::PropertyToID("_Color"), color);
    EXPECT_EQ(Animator::StringToHash("Speed"), speed);
    auto after = Material::Create("After", "Car/Paint");
    // This write goes through the id cached before the reset, while the read below looks the name
    // up afresh. They agree only if the id kept its meaning.
    after->SetMainColor(Color::Blue());
    EXPECT_EQ(after->GetColor("_Color"), Color::Blue());
    EXPECT_EQ(Shader::PropertyName(color), "_Color");
}
