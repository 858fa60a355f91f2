/*
 * Tests looking up sprites by id, from a single library up to the static helper that caches the
 * current Core's library. A wrapper holds pairs of id and sprite, and adding it to a Core makes a
 * library available there, which GetSpriteWithThisId then reads. Wherever an id or a library comes
 * twice, the earlier one wins. The cached library outlives a change of Core and is dropped on a
 * scene change, so the order of creating Cores, looking up and changing scenes matters in these
 * tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Assets.h"
#include "engine/ui/Sprite.h"
#include "framework/assets/AssetsExtensions.h"
#include "framework/assets/AssetsLibrary.h"
#include "framework/assets/SpriteLibraryExtensions.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/core/Core.h"
#include "framework/tests/TestSupport.h"

namespace {

using Boltwick::AssetLibraries::SpriteAssetsId;
using Boltwick::AssetLibraries::SpriteLibraryExtensions;
using Boltwick::AssetLibraries::SpritesLibrary;
using Boltwick::AssetLibraries::SpritesLibraryWrapper;
using Halcyra::Core;

class AssetLibrariesTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Two scenes with nothing in them are enough: one to start in, and one to load and unload
        // so that scene changes happen.
        Engine::SceneManager::Register(0, "First", [](Engine::Scene&) {});
        Engine::SceneManager::Register(1, "Second", [](Engine::Scene&) {});
        Engine::SceneManager::LoadScene(0);
    }
    Engine::Sprite* NewSprite(const char* name) {
        return Engine::Assets::Add(Engine::Sprite::Create(name, {1, 1}));
    }
    // A wrapper with the given pairs, registered in the current Core as the starter would.
    void RegisterWrapper(std::vector<std::pair<SpriteAssetsId, Engine::Sprite*>> pairs) {
        auto wrapper = std::make_shared<SpritesLibraryWrapper>();
        // Nodes keep the order of the pairs, and that order decides which sprite a repeated id
        // gets.
        for (auto& [id, sprite] : pairs) wrapper->Nodes.push_back({"", id, sprite});
        // Goes to whichever Core is current, so a test has to create one before calling this.
        Core::Instance()->Add(Engine::Assets::Add(wrapper));
    }
};

TEST_F(AssetLibrariesTest, RegisterKeepsTheFirstAssetOfAnId) {
    Engine::Sprite* first = NewSprite("first");
    Engine::Sprite* second = NewSprite("second");
    AssetLibraries::AssetsLibrary<Engine::Sprite> library;
    library.Register(7, first);
    // The second registration is ignored rather than replacing the first or throwing.
    library.Register(7, second);
    EXPECT_EQ(library.Get(7), first);
    EXPECT_EQ(library.Get(8), nullptr);
}

TEST_F(AssetLibrariesTest, WrapperFillsTheCoreLibraryAndARepeatedIdKeepsTheEarlierNode) {
    Core::Create();
    Engine::Sprite* a = NewSprite("a");
    Engine::Sprite* b = NewSprite("b");
    // CrossIcon comes twice, so a stays and b is dropped for that id. None is an ordinary key here
    // and does return b.
    RegisterWrapper({{SpriteAssetsId::CrossIcon, a}, {SpriteAssetsId::CrossIcon, b}, {SpriteAssetsId::None, b}});
    // The test adds no library itself, so finding one shows that registering the wrapper supplied
    // it.
    ASSERT_NE(Core::Get<SpritesLibrary>(), nullptr);
    EXPECT_EQ(Core::Get<SpritesLibrary>()->Get(static_cast<uint16_t>(SpriteAssetsId::CrossIcon)), a);
    EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::CrossIcon), a);
    EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::None), b);
    EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::GarageIcon0), nullptr);
}

TEST_F(AssetLibrariesTest, ACoreThatHoldsALibraryKeepsTheFirst) {
    Core::Create();
    Engine::Sprite* a = NewSprite("a");
    Engine::Sprite* b = NewSprite("b");
    RegisterWrapper({{SpriteAssetsId::DoneCircleIcon, a}});
    // Uses the same id with another sprite, so a lookup that gave b would mean the second wrapper
    // had replaced or overwritten the first library.
    RegisterWrapper({{SpriteAssetsId::DoneCircleIcon, b}});
    EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::DoneCircleIcon), a);
}

TEST_F(AssetLibrariesTest, AMissIsNotCachedAndAHitIsKeptUntilTheSceneChanges) {
    auto firstCore = Core::Create();
    Engine::Sprite* a = NewSprite("a");
    Engine::Sprite* b = NewSprite("b");
    // There is no library yet. If this null were cached, the lookup after registering the wrapper
    // would still fail.
    EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::CrossIcon), nullptr);
    RegisterWrapper({{SpriteAssetsId::CrossIcon, a}});
    EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::CrossIcon), a);

    // A new Core without a scene change: the cached library still answers.
    auto secondCore = Core::Create();
    RegisterWrapper({{SpriteAssetsId::CrossIcon, b}});
    EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::CrossIcon), a);

    // The order matters: the unload needs scene 1, which the additive load before it brings in.
    struct Change {
        const char* what;
        std::function<void()> act;
    } changes[] = {
        {"additive load", [] { Engine::SceneManager::LoadScene(1, Engine::LoadSceneMode::Additive); }},
        {"unload", [] { Engine::SceneManager::UnloadSceneAsync(1); }},
    };
    std::vector<std::shared_ptr<Core>> cores;
    for (auto& change : changes) {
        // Each scene change drops the cache; the next call reads the newest Core. The older Cores
        // are kept alive, so only the change can make the library be fetched anew.
        cores.push_back(Core::Create());
        Engine::Sprite* fresh = NewSprite(change.what);
        RegisterWrapper({{SpriteAssetsId::CrossIcon, fresh}});
        // The old library still answers here: in the first round it gives a, in the second the
        // sprite of the first round. This shows that the new Core alone doesn't refresh the cache.
        EXPECT_NE(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::CrossIcon), fresh) << change.what;
        change.act();
        // Lets the engine run a frame, so that the scene change has taken effect before the
        // lookup.
        loop.Step();
        EXPECT_EQ(SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::CrossIcon), fresh) << change.what;
    }
}

// The call returns an empty result even when it is given a path to search.
TEST_F(AssetLibrariesTest, GatheringAssetsByTypeGivesNothingInTheGame) {
    EXPECT_TRUE((Extensions::AssetsExtensions::GetAllAssetsByType<Engine::Sprite>(nullptr, {"Sprites/"}).empty()));
}

}  // namespace
