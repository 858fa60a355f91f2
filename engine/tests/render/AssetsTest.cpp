/*
 * Exercises the asset registry and the asynchronous template loader on a loop the tests step by
 * hand. Registry tests add an asset, look it up by path, name, id or folder, then remove it and
 * check that weak references see it go. Loader tests register templates and a scene first, start a
 * load, and expect nothing until a later step delivers the object or a failure to the completion
 * handlers. A coroutine awaiting a load gets its result on the same path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/AssetLoader.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

using namespace Engine;

namespace {

class FactoryAsset : public ScriptableAsset {
public:
    using ScriptableAsset::ScriptableAsset;
    int registrations = 0;

protected:
    // Counts every call without filtering repeats, so a test can tell whether registering the same
    // asset twice runs the hook twice.
    void OnRegistered(Scene*) override { ++registrations; }
};

}  // namespace

TEST(AssetsTest, FindsAssetsByPathNameIdAndFolder) {
    Testing::SteppedLoop loop;
    auto* beep = Assets::Add(AudioClip::Create("beep", 0.3f), "Sounds/beep");
    auto* paint = Assets::Add(Material::Create("Paint"));
    auto* fx = Assets::Add(std::make_shared<FactoryAsset>("FactoryFX"), "Factories/FactoryFX");
    auto* sound = Assets::Add(std::make_shared<FactoryAsset>("FactorySound"), "Factories/FactorySound");
    // The path shares the letters "Factories" with the two above but lies in another folder, so it
    // catches a folder lookup that merely compares prefixes.
    Assets::Add(std::make_shared<FactoryAsset>("Elsewhere"), "FactoriesOld/X");

    EXPECT_EQ(Assets::Load<AudioClip>("Sounds/beep"), beep);
    EXPECT_EQ(Assets::Load<AudioClip>("beep"), beep);  // by name
    EXPECT_EQ(Assets::Load<Material>("beep"), nullptr);  // wrong type
    EXPECT_EQ(Assets::Load<Material>("Paint"), paint);
    EXPECT_EQ(Assets::FindById<AudioClip>(beep->GetInstanceID()), beep);
    EXPECT_EQ(Assets::FindById<AudioClip>(-1), nullptr);
    // Comparing whole vectors fixes the order as well as the content: fx has to come before sound.
    EXPECT_EQ(Assets::LoadAll<ScriptableAsset>("Factories/"), (std::vector<ScriptableAsset*>{fx, sound}));
    EXPECT_EQ(Assets::LoadAll<ScriptableAsset>("Factories").size(), 2u);

    // Registration is not deduplicated: two calls with the same scene must run OnRegistered twice.
    fx->RegisterWith(SceneManager::GetActiveScene());
    fx->RegisterWith(SceneManager::GetActiveScene());
    EXPECT_EQ(static_cast<FactoryAsset*>(fx)->registrations, 2);

    // The Ref does not keep the clip alive. It must turn false once Remove drops the asset, where
    // the raw pointer beep would simply dangle.
    Ref<AudioClip> ref = beep;
    Assets::Remove(beep);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Assets::Load<AudioClip>("beep"), nullptr);
}

TEST(AssetsTest, TextResourcesComeBackAsUtf8) {
    Testing::SteppedLoop loop;
    Testing::LogCapture log;
    Testing::TempDataFolder folder;
    // C3 A1 is the two-byte UTF-8 form of a single accented letter. The escape stops before "ge"
    // because g is not a hex digit.
    Assets::AddText("loc", "<root>Gar\xC3\xA1ge</root>");
    EXPECT_EQ(Assets::LoadText("loc").value_or(""), "<root>Gar\xC3\xA1ge</root>");
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before AddTextFile opens the file.
        std::ofstream(folder.File("cat.json")) << "{\"cars\":[]}";
    }
    ASSERT_TRUE(Assets::AddTextFile("catalogue", folder.File("cat.json")));
    EXPECT_EQ(Assets::LoadText("catalogue").value_or(""), "{\"cars\":[]}");
    EXPECT_FALSE(Assets::AddTextFile("gone", folder.File("missing.json")));
    EXPECT_FALSE(Assets::LoadText("gone").has_value());
    // One error comes from adding the missing file and one from asking for the text that was
    // therefore never stored.
    EXPECT_EQ(log.Count(LogType::Error, "[Assets]"), 2);
}

namespace {

// Awaits a load the way game code does and records what arrived.
Task<void> AwaitLoad(std::string key, std::vector<std::string>* arrived) {
    // The key is a by-value parameter, so the coroutine frame owns it across the suspension. The
    // vector is only pointed to and has to outlive the task.
    Ref<SceneObject> obj = co_await *AssetLoader::InstantiateAsync(key);
    arrived->push_back(obj ? obj->Name() : "none");
}

// Two loadable templates in a loaded scene.
class AssetLoaderTest : public ::testing::Test {
protected:
    // The loop member is constructed before this body runs, so the engine is already up when
    // templates and the scene are registered.
    AssetLoaderTest() {
        Templates::Register("Car", [](SceneObject& root) { root.transform()->SetPosition({0, 1, 0}); });
        Templates::Register("Wheel", [](SceneObject&) {});
        SceneManager::Register(0, "Menu", [](Scene&) {});
        SceneManager::LoadScene(0);
    }
    Testing::SteppedLoop loop;
};

}  // namespace

TEST_F(AssetLoaderTest, LoadCompletesOnALaterFrameAtTheSceneRoot) {
    std::vector<SceneObject*> got;
    auto op = AssetLoader::InstantiateAsync("Car");
    op->OnCompleted([&](InstantiateOperation& o) { got.push_back(o.Result()); });
    // Even with no delay set, the operation must not finish inside the call, which leaves the
    // caller time to attach a handler.
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(got.empty());
    loop.Step();
    ASSERT_TRUE(op->Succeeded());
    ASSERT_EQ(got.size(), 1u);
    SceneObject* car = got[0];
    EXPECT_EQ(car->Parent(), nullptr);
    EXPECT_EQ(car->GetScene(), SceneManager::GetActiveScene());
    EXPECT_EQ(car->transform()->Position(), Vector3(0, 1, 0));  // the asset's own pose
    EXPECT_TRUE(car->ActiveInHierarchy());

    // A handler added after completion runs at once.
    op->OnCompleted([&](InstantiateOperation& o) { got.push_back(o.Result()); });
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(AssetLoaderTest, FailedAndUnknownLoadsCompleteWithoutAnObject) {
    Testing::LogCapture log;
    AssetLoader::SetFailure("Wheel", true);
    auto failed = AssetLoader::InstantiateAsync("Wheel");
    auto unknown = AssetLoader::InstantiateAsync("NoSuchThing");
    int completions = 0;
    for (auto* op : {failed.get(), unknown.get()})
        op->Completed().Add([&](InstantiateOperation& o) {
            ++completions;
            EXPECT_EQ(o.Result(), nullptr);
        });
    loop.Step();
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(failed->IsDone());
    EXPECT_FALSE(failed->Succeeded());
    EXPECT_FALSE(unknown->Succeeded());
    EXPECT_EQ(log.Count(LogType::Error, "NoSuchThing"), 1);
}

TEST_F(AssetLoaderTest, CompletionsFollowEachAssetsDelay) {
    AssetLoader::SetDelay("Car", 0.5f);
    std::vector<std::string> order;
    // The returned operation is dropped at the end of the statement, so the loader itself has to
    // keep it alive until its handlers have run.
    for (const char* key : {"Car", "Wheel"})
        AssetLoader::InstantiateAsync(key)->Completed().Add(
            [&](InstantiateOperation& o) { order.push_back(o.Key()); });
    loop.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"Wheel"}));
    // Time so far is 0.1 s plus 3 x 0.1 s, or 0.4 s, still short of the 0.5 s delay. The next step
    // reaches it and the car arrives second.
    loop.Frames(3, 0.1f);
    EXPECT_EQ(order.size(), 1u);
    loop.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"Wheel", "Car"}));
}

TEST_F(AssetLoaderTest, ReleaseAnswersTrueOnlyForObjectsTheLoaderMade) {
    auto op = AssetLoader::InstantiateAsync("Car");
    loop.Step();
    Ref<SceneObject> made = op->Result();
    auto other = SceneObject::Create("pooled copy");

    EXPECT_FALSE(AssetLoader::Release(other.Get()));
    // A step gives any deferred destruction the chance to happen, so the check below would notice
    // an object wrongly queued by Release.
    loop.Step();
    EXPECT_TRUE(other);  // touched nothing
    EXPECT_FALSE(AssetLoader::Release(nullptr));

    EXPECT_TRUE(AssetLoader::Release(made.Get()));
    EXPECT_FALSE(AssetLoader::Release(made.Get()));  // already handed back
    loop.Step();
    EXPECT_FALSE(made);
}

TEST_F(AssetLoaderTest, AwaitingALoadResumesWithTheObjectOrNone) {
    AssetLoader::SetFailure("Wheel", true);
    std::vector<std::string> arrived;
    auto car = AwaitLoad("Car", &arrived);
    auto wheel = AwaitLoad("Wheel", &arrived);
    EXPECT_TRUE(arrived.empty());
    loop.Step();
    EXPECT_EQ(arrived, (std::vector<std::string>{"Car", "none"}));
    EXPECT_TRUE(car.IsCompletedSuccessfully());
    EXPECT_TRUE(wheel.IsCompletedSuccessfully());
}
