// The current garage: its scene loaded and unloaded behind the loading screen (loads end frames
// later, after the loader's minimum time), the copy shown for a bought garage with the levels of
// the owned equipment, the trade-in, and the garage id in the local save.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "career/model/CareerEvents.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/entities/SceneEntity.h"
#include "game/scenes/GarageContent.h"
#include "garage/GarageManagingSystem.h"
#include "garage/GarageSaveLoadSystem.h"
#include "garage/GarageServerSyncSystem.h"
#include "garage/GarageShowSystem.h"
#include "garage/GarageWrappers.h"
#include "garage/model/Garage.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEquipment.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/GaragesExtensions.h"
#include "garage/model/ScriptableCar.h"
#include "garage/tests/GarageTestSupport.h"
#include "http_client/HTTPv2.h"
#include "shell/GameData.h"
#include "shell/LoadingScreen.h"
#include "shell/LocalStorage.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/garage/GarageTestScene.h"

#undef DELETE

namespace {

using namespace Boltwick::Garage;
using namespace GarageTesting;
using Boltwick::Career::AddMoneyEvent;
using Boltwick::Career::ProductBuyedEvent;
using Boltwick::Testing::GarageTestScene;

// The build index of the tests' own starter scene. It lies outside 6 to 9, so loading it does not
// enter the counts of garage scenes.
constexpr int kScene = 2;
// A garage scene whose builder makes no garage root.
constexpr int kBareScene = 8;

// The id follows from the scene: scene 6 gives garage 1 and scene 9 gives garage 4. The cases
// below rely on this when they compare saved ids with scenes.
std::shared_ptr<ScriptableGarage> GarageOfScene(int sceneId, std::int32_t price = 0) {
    auto garage = std::make_shared<ScriptableGarage>();
    garage->id = static_cast<GarageId>(sceneId - 5);
    garage->sceneId = sceneId;
    garage->price = price;
    return garage;
}

// The build index of the loaded garage scene whose root carries this entity; 0 for none.
int SceneOfEntity(const Halcyra::Entities::IEntity* entity) {
    if (entity == nullptr) return 0;
    // Goes through the garage scenes that are loaded at this moment and looks at the entity
    // component on their root objects only, not on children. It is converted to the interface
    // before comparing, as the announced entity is held through that type.
    for (int index = 6; index <= 9; ++index) {
        Engine::Scene* scene = Engine::SceneManager::GetSceneByBuildIndex(index);
        if (scene == nullptr) continue;
        for (Engine::SceneObject* root : scene->GetRootObjects())
            if (auto* e = root->GetComponent<Framework::Entities::SceneEntity>();
                e != nullptr && static_cast<const Halcyra::Entities::IEntity*>(e) == entity)
                return index;
    }
    // An entity that sits on no loaded garage root. Keeping it apart from 0 means that "8 in 0"
    // can stand only for an announcement without an entity.
    return -1;
}

// One action of a case's script. The scene matters to Show alone and stays 0 for the others.
struct ShowStep {
    enum Kind { Show, Unload, Settle } kind;
    int scene = 0;
};

// A script of steps and the state expected when all have run. The list of announcements is ordered
// and complete, so one too many fails as well as one too few.
struct ShowCase {
    const char* name;
    // Whether DataGarage holds a garage before the first step; the system treats a show
    // differently when it holds none.
    bool startWithGarage;
    std::vector<ShowStep> steps;
    std::set<int> loaded;
    // Counts garage scenes unloaded over the whole script, so a needless unload shows even when
    // the scenes loaded at the end are right.
    int unloads;
    // "<shown garage's scene> in <scene of the announced entity>" per GarageSpawnedEvent.
    std::vector<std::string> spawned;
    int unloadCallbacks;
    bool screenUp;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class GarageShows : public ::testing::TestWithParam<ShowCase> {
protected:
    void SetUp() override {
        GarageTestScene::RegisterGameScenes();
        // Registered after the game's scenes, so that this builder, which creates nothing, is the
        // one at index 8.
        Engine::SceneManager::Register(kBareScene, "Garage3", [](Engine::Scene&) {});
        GarageTestScene::StartLoader();
        // The handler writes to this fixture's counter, and the range keeps the starter scene's
        // own loading and unloading out of it.
        unloadConnection = Engine::SceneManager::SceneUnloaded().Connect([this](Engine::Scene& scene) {
            if (scene.BuildIndex() >= 6 && scene.BuildIndex() <= 9) ++unloads;
        });
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    Engine::Connection unloadConnection;
    int unloads = 0;
};

TEST_P(GarageShows, LoadAndUnloadTheGarageScenes) {
    const ShowCase& c = GetParam();
    std::shared_ptr<DataGarage> data;
    std::vector<std::string> spawned;
    FrameworkTesting::StarterScene scene;
    scene.Data = [&](Halcyra::Core& core) {
        data = core.Add<DataGarage>();
        // This garage's scene 9 is never loaded. The first show therefore finds a current garage
        // but no scene of it to unload, which is why the first case expects 0 unloads.
        if (c.startWithGarage) data->Value = GarageOfScene(9);
    };
    scene.Systems = [&](Halcyra::Core& core) {
        core.Add<Systems::GarageShowSystem>();
        // Each announcement is recorded with where its entity is at that very moment; looking it
        // up after the script would find only the last garage. The entity must also already be the
        // one in DataGarage when the event goes out.
        core.Add<Listener<GarageSpawnedEvent>>()->On<GarageSpawnedEvent>([&](const GarageSpawnedEvent& e) {
            spawned.push_back(std::to_string(e.Value->SceneId()) + " in " +
                              std::to_string(SceneOfEntity(e.Entity.get())));
            EXPECT_EQ(e.Entity, data->Entity);
        });
    };
    ASSERT_NE(LoadScene(kScene, scene), nullptr);
    loop.Step();

    int callbacks = 0;
    for (const ShowStep& step : c.steps) {
        switch (step.kind) {
            case ShowStep::Show:
                // A single frame follows, so two shows in a row without a Settle between them mean
                // that the second arrives while the first is still loading.
                Send(ShowGarageEvent{GarageOfScene(step.scene)});
                loop.Step();
                break;
            case ShowStep::Unload:
                // The callback only counts. The counter is a local declared before the loop, so it
                // is still there when a later Settle step runs the callback.
                Send(GarageUnloadEvent{[&callbacks] { ++callbacks; }});
                break;
            case ShowStep::Settle:
                // Past the loader's minimum time, the announcement and the second hide.
                loop.Frames(140, 0.1f);
                break;
        }
    }

    // Reads the scene manager directly instead of the system's own data, so a scene left loaded by
    // mistake is found.
    std::set<int> loaded;
    for (int index = 6; index <= 9; ++index)
        if (Engine::SceneManager::IsLoaded(index)) loaded.insert(index);
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(unloads, c.unloads);
    EXPECT_EQ(spawned, c.spawned);
    EXPECT_EQ(callbacks, c.unloadCallbacks);
    auto* screen = Engine::Find::FirstOfType<Boltwick::Loading::LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->IsShowing(), c.screenUp);
}

using S = ShowStep;
// Where the numbers come from: showing garage 6 twice unloads its scene once between the two
// loads. After an explicit unload the one unload and one callback are already spent, and the show
// that follows adds none. Two overlapping shows unload nothing and leave both 6 and 7 loaded.
// Without a current garage neither the show nor the unload runs through, so there is no callback
// and the screen stays up.
INSTANTIATE_TEST_SUITE_P(
    Garages, GarageShows,
    ::testing::Values(ShowCase{"AShowLoadsTheSceneAndAnnouncesItsRoot",
                               true,
                               {{S::Show, 6}, {S::Settle}},
                               {6},
                               0,
                               {"6 in 6"},
                               0,
                               false},
                      ShowCase{"TheSameGarageAgainIsUnloadedAndLoadedAgain",
                               true,
                               {{S::Show, 6}, {S::Settle}, {S::Show, 6}, {S::Settle}},
                               {6},
                               1,
                               {"6 in 6", "6 in 6"},
                               0,
                               false},
                      ShowCase{"AShowDuringALoadUnloadsNothing",
                               true,
                               {{S::Show, 6}, {S::Show, 7}, {S::Settle}},
                               {6, 7},
                               0,
                               // Both announce the entity current when they fire: the later load's.
                               {"7 in 7", "7 in 7"},
                               0,
                               false},
                      ShowCase{
                          "AnUnloadThenAShowLoadsItWithoutASecondUnload",
                          true,
                          {{S::Show, 6}, {S::Settle}, {S::Unload}, {S::Settle}, {S::Show, 6}, {S::Settle}},
                          {6},
                          1,
                          {"6 in 6", "6 in 6"},
                          1,
                          false},
                      ShowCase{"WithoutACurrentGarageOnlyTheScreenGoesUp",
                               false,
                               {{S::Show, 6}, {S::Unload}, {S::Settle}},
                               {},
                               0,
                               {},
                               0,
                               true},
                      ShowCase{"ASceneWithoutAGarageRootStillCompletes",
                               true,
                               {{S::Show, kBareScene}, {S::Settle}},
                               {kBareScene},
                               0,
                               {"8 in 0"},
                               0,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// The managing system between a recorder of what it sends.
class GarageBuys : public ::testing::Test {
protected:
    // Loads a scene holding the managing system and a recorder but no show system, so a sent show
    // event is written down and no garage scene is loaded. Passing false leaves the equipment data
    // out of the core altogether, which is different from having it empty.
    void Start(std::shared_ptr<IGarage> current, bool withEquipment = true) {
        FrameworkTesting::StarterScene scene;
        scene.Data = [&, current](Halcyra::Core& core) {
            garage = core.Add<DataGarage>();
            garage->Value = current;
            if (withEquipment) equipment = core.Add<DataGarageEquipment>();
        };
        scene.Systems = [&](Halcyra::Core& core) {
            managing = core.Add<Systems::GarageManagingSystem>();
            auto heard = core.Add<Listener<AddMoneyEvent, ShowGarageEvent>>();
            // These handlers outlive this method. They touch nothing but members, reached through
            // this, so its locals may go.
            heard->On<AddMoneyEvent>(
                [&](const AddMoneyEvent& e) { lines.push_back("add " + std::to_string(e.Value)); });
            heard->On<ShowGarageEvent>([&](const ShowGarageEvent& e) {
                lines.push_back("show " + std::to_string(e.Value->Id()));
                shown = e.Value;
            });
        };
        ASSERT_NE(LoadScene(kScene, scene), nullptr);
    }
    // Only the id, kind, level and owned flag vary between items; the other arguments are neutral
    // fillers.
    static std::shared_ptr<GarageEquipment> Item(std::uint16_t id, GarageEquipmentType type, int level,
                                                 bool owned) {
        return std::make_shared<GarageEquipment>(id, "item", "", nullptr, owned, 0, 0, false, false, type,
                                                 level, false, false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The trailing fives differ from every level the cases expect, so a value carried over from
    // here into the shown copy would be noticed.
    static std::shared_ptr<Garage> Catalogue(std::uint16_t id, std::int32_t price) {
        return std::make_shared<Garage>(id, "garage_2", "garage_2_description", price, 120, false, nullptr,
                                        false, true, 8, 12, 4, 4, 5, 5, 5, 5);
    }

    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<DataGarage> garage;
    std::shared_ptr<DataGarageEquipment> equipment;
    std::shared_ptr<Systems::GarageManagingSystem> managing;
    // Both kinds of event go into one list, so the tests can assert their order and not just that
    // each was sent.
    std::vector<std::string> lines;
    std::shared_ptr<IGarage> shown;
};

TEST_F(GarageBuys, TheCurrentGarageIsTradedInAtItsFullPriceBeforeTheNewOneShows) {
    Start(Catalogue(2, 10000));
    // No frame is stepped before the check, so the trade-in and the show must both be sent while
    // this event is being handled. The old garage's 10000 comes back whole; the new one's 120000
    // does not appear, as paying it is not this system's part.
    Send(ProductBuyedEvent{Catalogue(3, 120000), false});
    EXPECT_EQ(lines, (std::vector<std::string>{"add 10000", "show 3"}));
}

TEST_F(GarageBuys, WithoutACurrentGarageNothingIsPaidBack) {
    Start(nullptr);
    Send(ProductBuyedEvent{Catalogue(3, 120000), false});
    EXPECT_EQ(lines, (std::vector<std::string>{"show 3"}));
}

TEST_F(GarageBuys, AnyOtherProductIsIgnored) {
    // A current garage is present on purpose: if the product's type were not checked, its 10000
    // would be paid back and appear in the list.
    Start(Catalogue(2, 10000));
    Send(ProductBuyedEvent{std::make_shared<ScriptableCar>(), false});
    EXPECT_TRUE(lines.empty());
}

// The equipment a player has and the levels the shown garage must report for it, in the order
// lifters, workbenches, computers, cameras.
struct LevelsCase {
    const char* name;
    bool withEquipment;
    // (id, kind, level, owned flag) of the entries of Owned.
    std::vector<std::tuple<int, GarageEquipmentType, int, bool>> owned;
    std::vector<int> levels;  // lifters, workbenches, computers, cameras
};

void PrintTo(const LevelsCase& c, std::ostream* os) {
    *os << c.name;
}

// GarageBuys already derives from the plain test class, so the parameter is added through the
// interface; TestWithParam would bring in a second test base.
class ShownGarageLevels : public GarageBuys, public ::testing::WithParamInterface<LevelsCase> {};

TEST_P(ShownGarageLevels, AreTheHighestOwnedPerKindNotTheCatalogues) {
    const LevelsCase& c = GetParam();
    // Without a current garage there is no trade-in, so the show event is the sole result of the
    // purchase. When the equipment data is left out the pointer stays null, and the case with that
    // setting has an empty list, so the loop never uses it.
    Start(nullptr, c.withEquipment);
    for (const auto& [id, type, level, isOwned] : c.owned)
        equipment->Owned.Add(id, Item(static_cast<std::uint16_t>(id), type, level, isOwned));
    const auto bought = Catalogue(3, 120000);
    // Marks the catalogue garage as owned after it was built, so the check further down shows that
    // the copy takes its present state.
    bought->Unlock();
    Send(ProductBuyedEvent{bought, false});
    ASSERT_NE(shown, nullptr);
    // The catalogue's garage must not be the one passed on, since the levels shown belong to this
    // player and not to the catalogue.
    EXPECT_NE(shown, bought);
    EXPECT_EQ((std::vector<int>{shown->LiftersLevel(), shown->WorkbrenchesLevel(), shown->ComputersLevel(),
                                shown->CamerasLevel()}),
              c.levels);
    // The rest is the catalogue garage's as it is now; the copy opens only by default.
    EXPECT_EQ(shown->Id(), 3);
    EXPECT_EQ(shown->Name(), "garage_2");
    EXPECT_EQ(shown->Price(), 120000);
    EXPECT_EQ(shown->SceneId(), 8);
    EXPECT_EQ(shown->CarSlotsCount(), 4);
    EXPECT_TRUE(shown->IsOwned());
    EXPECT_FALSE(shown->IsOpen());
}

using T = GarageEquipmentType;
// In the third case lifters of levels 1 and 2 give 2, the highest and not the sum; no workbench
// gives 0, and the single computer and camera give their own levels. In the last case a level 3
// lifter stands in Owned without its flag and gives 0.
INSTANTIATE_TEST_SUITE_P(Garages, ShownGarageLevels,
                         ::testing::Values(LevelsCase{"NoEquipmentDataGivesZero", false, {}, {0, 0, 0, 0}},
                                           LevelsCase{"NothingOwnedGivesZero", true, {}, {0, 0, 0, 0}},
                                           LevelsCase{"TheHighestOwnedLevelOfEachKind",
                                                      true,
                                                      {{1, T::Lifters, 1, true},
                                                       {2, T::Lifters, 2, true},
                                                       {9, T::Computers, 3, true},
                                                       {10, T::Cameras, 1, true}},
                                                      {2, 0, 3, 1}},
                                           LevelsCase{"AnEntryNotMarkedOwnedCountsNothing",
                                                      true,
                                                      {{3, T::Lifters, 3, false}},
                                                      {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An id in the save on waking, and what must be current and saved as a result.
struct SavedGarageCase {
    const char* name;
    int savedId;
    // The current garage after waking (its scene), and the id saved at the end.
    int currentScene;
    int savedAfter;
};

void PrintTo(const SavedGarageCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedGarage : public ::testing::TestWithParam<SavedGarageCase> {
protected:
    Engine::Testing::SteppedLoop loop;
};

TEST_P(SavedGarage, ChoosesTheCurrentGarageAndIsWrittenBack) {
    const SavedGarageCase& c = GetParam();
    // The save is static and shared by the tests in this process, so each case starts from a new
    // one with nothing but its own garage id set.
    Boltwick::Save::LocalStorage::GameData() = std::make_shared<Boltwick::Save::GameData>();
    Boltwick::Save::LocalStorage::GameData()->GarageId = c.savedId;
    std::shared_ptr<DataGarage> data;
    FrameworkTesting::StarterScene scene;
    scene.Data = [&](Halcyra::Core& core) {
        data = core.Add<DataGarage>();
        // The starting garage is scene 6, that is id 1. It stays current whenever the saved id is
        // not found in the list set below.
        data->Value = GarageOfScene(6);
        core.Add<DataGarages>()->Values =
            std::vector<std::shared_ptr<IGarage>>{GarageOfScene(6), GarageOfScene(7), GarageOfScene(8)};
    };
    scene.Systems = [](Halcyra::Core& core) { core.Add<Systems::GarageSaveLoadSystem>(); };
    ASSERT_NE(LoadScene(kScene, scene), nullptr);
    // Checked straight after loading with no frame stepped here, so the choice has to be made
    // while the scene comes up.
    EXPECT_EQ(data->Value->SceneId(), c.currentScene);
    Engine::SceneManager::Register(39, "Empty", [](Engine::Scene&) {});
    // Leaving the scene is what makes the system write the id back. The empty scene is registered
    // just before so that there is one to go to.
    Engine::SceneManager::LoadScene(39);
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->GarageId, c.savedAfter);
}

// Saved id 3 is the garage of scene 8, since 8 less 5 is 3, and it is written back as 3. The ids 0
// and 9 match nothing in a list of 1, 2 and 3, so scene 6 stays and its id 1 replaces them in the
// save.
INSTANTIATE_TEST_SUITE_P(Garages, SavedGarage,
                         ::testing::Values(SavedGarageCase{"TheSavedGarageBecomesCurrent", 3, 8, 3},
                                           SavedGarageCase{"NoSavedGarageKeepsTheStartingOne", 0, 6, 1},
                                           SavedGarageCase{"AnUnknownIdKeepsTheStartingOne", 9, 6, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The backend load of the garages on a scripted transport: the repository's catalogue and the
// player's garage as the case says.
struct GarageLoadCase {
    // The two backend answers and the state they must lead to. The counts tell the loaded
    // catalogue, with 4 garages, from the scene's own list of 1.
    const char* name;
    Engine::ScriptedWebTransport::Reply catalogue;
    Engine::ScriptedWebTransport::Reply userGarage;
    // Garages in DataGarages afterwards, the shown garage (0: none), GameData.GarageId.
    std::size_t garages;
    int shown;
    int savedId;
    const char* logged;
};

void PrintTo(const GarageLoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Sends the backend client's requests to a scripted transport, so failures can be set up reply by
// reply with no server.
class GarageLoads : public ::testing::TestWithParam<GarageLoadCase> {
protected:
    static constexpr const char* Base = "https://backend.test/";

    GarageLoads() {
        Engine::Application::SetSetting(Boltwick::Backend::HTTP::HTTPv2::UrlSetting, Base);
        Boltwick::Backend::HTTP::HTTPv2::SetToken("Token abc");
        // The transport is declared last yet can be used here, as all members are initialised
        // before the constructor's body runs.
        Engine::SetDefaultWebTransport(transport);
    }
    // The default transport is shared by the whole process; taking this one out keeps a later test
    // from getting this case's replies.
    ~GarageLoads() override { Engine::SetDefaultWebTransport(nullptr); }

    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Engine::ScriptedWebTransport> transport =
        std::make_shared<Engine::ScriptedWebTransport>();
};

TEST_P(GarageLoads, ShowTheBackendsGarageOrKeepTheCurrentOne) {
    const GarageLoadCase& c = GetParam();
    // Answers by route and not by the order of the requests, so the test holds whichever of the
    // two is sent first. Any other route gets a 404 instead of passing unnoticed as a success.
    transport->SetResponder([&](const Engine::WebTransfer& t) {
        const std::string route = t.Url.substr(std::string(Base).size());
        if (route == "api/data/") return c.catalogue;
        if (route == "api/userdata/garage/") return c.userGarage;
        return Engine::ScriptedWebTransport::Reply::Answer(404, R"({"detail":"Not found."})");
    });
    Boltwick::Save::LocalStorage::GameData() = std::make_shared<Boltwick::Save::GameData>();
    // The id of the starting garage, scene 6. A case that expects 1 at the end therefore expects
    // the save to be left alone.
    Boltwick::Save::LocalStorage::GameData()->GarageId = 1;
    // The same object is the current garage and the only entry of the list, so the checks can tell
    // by identity whether it was replaced.
    const auto start = GarageOfScene(6);
    std::shared_ptr<DataGarage> data;
    std::shared_ptr<DataGarages> garages;
    std::vector<std::shared_ptr<IGarage>> shown;
    FrameworkTesting::StarterScene scene;
    scene.Data = [&](Halcyra::Core& core) {
        core.Add<Boltwick::AssetLibraries::SpritesLibrary>();
        data = core.Add<DataGarage>();
        data->Value = start;
        garages = core.Add<DataGarages>();
        garages->Values = std::vector<std::shared_ptr<IGarage>>{start};
        core.Add<DataGarageEquipment>();
    };
    scene.Systems = [&](Halcyra::Core& core) {
        // No show system is added: the sync system's request to show a garage is recorded, and the
        // current garage has to stay the one set above.
        core.Add<Systems::GarageServerSyncSystem>();
        core.Add<Listener<ShowGarageEvent>>()->On<ShowGarageEvent>(
            [&](const ShowGarageEvent& e) { shown.push_back(e.Value); });
    };
    ASSERT_NE(LoadScene(kScene, scene), nullptr);
    // A case ends either with a shown garage or with its log line, so waiting for either lets the
    // failing cases finish without using up the limit. The frames after it give a second show
    // event the chance to appear.
    ASSERT_TRUE(loop.RunUntil([&] { return log.Contains(c.logged) || !shown.empty(); }, 600));
    loop.Frames(5);

    EXPECT_EQ(garages->Values->size(), c.garages);
    // An ASSERT because the first element is read next. Exactly one show is allowed, not merely at
    // least one.
    ASSERT_EQ(shown.size(), c.shown != 0 ? 1u : 0u);
    if (c.shown != 0) {
        EXPECT_EQ(shown[0]->Id(), c.shown);
        // Looked up in the list by id, so it is the catalogue's own entry that has to be marked as
        // owned, not just the object that was sent.
        EXPECT_TRUE(Boltwick::Garage::Extensions::GaragesExtensions::GetGarageWithId(
                        static_cast<std::uint16_t>(c.shown))
                        ->IsOwned());
    }
    EXPECT_EQ(data->Value, start) << "the show system makes a shown garage current";
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->GarageId, c.savedId);
    EXPECT_TRUE(log.Contains(c.logged));
}

using Reply = Engine::ScriptedWebTransport::Reply;
// Garage 3 is in the catalogue, so it is owned, shown and saved. Garage 9 is not: the save takes
// the 9, but nothing is shown. If the player's garage fails, the 4 catalogue garages stay loaded
// and the save keeps 1. If the catalogue fails, the list keeps its 1 garage and the valid answer
// about garage 3 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Garages, GarageLoads,
    ::testing::Values(GarageLoadCase{"TheBackendsGarageIsOwnedAndShown",
                                     Reply::Answer(200, CatalogueText(), "application/json"),
                                     Reply::Answer(200, R"({"id":2,"garage":3})", "application/json"), 4, 3,
                                     3, ""},
                      GarageLoadCase{"OneTheCatalogueLacksOnlyGoesIntoTheSave",
                                     Reply::Answer(200, CatalogueText(), "application/json"),
                                     Reply::Answer(200, R"({"id":2,"garage":9})", "application/json"), 4, 0,
                                     9, "the player's garage 9 is not in the catalogue"},
                      GarageLoadCase{"AFailedGarageRequestEndsTheLoad",
                                     Reply::Answer(200, CatalogueText(), "application/json"),
                                     Reply::Answer(500, "storage trouble", "text/plain"), 4, 0, 1,
                                     "the garages could not be loaded"},
                      GarageLoadCase{"AFailedCatalogueKeepsTheScenesGarages",
                                     Reply::Answer(500, "storage trouble", "text/plain"),
                                     Reply::Answer(200, R"({"id":2,"garage":3})", "application/json"), 1, 0,
                                     1, "the garages could not be loaded"}),
    [](const auto& info) { return std::string(info.param.name); });

// The garage scenes are built for the catalogue's garages.
TEST(GarageScenes, HaveAPlacePerCarAndEmployeePlaceOfTheirGarage) {
    Engine::Testing::SteppedLoop loop;
    GarageTestScene::RegisterGameScenes();
    // The expected numbers come from the same plans the game describes its garages with, so a
    // garage added there is checked here without a new case.
    for (const auto& plan : Boltwick::Game::GaragePlans()) {
        Engine::SceneManager::LoadScene(plan.SceneId);
        // The search names no scene, so it relies on the scene of the previous plan being gone
        // once the next one is loaded.
        auto* wrapper = Engine::Find::FirstOfType<Wrappers::GarageWrapper>();
        ASSERT_NE(wrapper, nullptr) << plan.SceneId;
        EXPECT_EQ(static_cast<int>(wrapper->dataGarageCars->Slots.size()), plan.CarPlaces);
        EXPECT_EQ(static_cast<int>(wrapper->dataGarageEmployers->Slots.size()), plan.EmployeePlaces);
        // Each kind has three objects in every garage, unlike the car and employee places, whose
        // number comes from the plan.
        for (const auto* objects :
             {&wrapper->lifters, &wrapper->workbrenches, &wrapper->computers, &wrapper->cameras})
            EXPECT_EQ(objects->size(), 3u);
        auto* cameras = wrapper->GetComponent<Wrappers::DataGarageCamerasWrapper>();
        ASSERT_NE(cameras, nullptr);
        // Tested together as one condition, so a failure tells that a camera is missing but not
        // which; the same holds for the points and transforms below.
        EXPECT_TRUE(cameras->Data()->FreeLookCamera && cameras->Data()->StaticCarPreviewCamera &&
                    cameras->Data()->WheelsCamera);
        EXPECT_TRUE(wrapper->enterPoint && wrapper->carPreviewPoint && wrapper->kestroTransform &&
                    wrapper->tutorCamera);
    }
}

}  // namespace
