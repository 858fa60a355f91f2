// The scene starters: what the login scene's Core holds once the game has booted into it, a pack
// joining a list at its place, and the other starters running the framework's steps first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/SystemBase.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/EntitiesManager.h"
#include "framework/events/ManagerEvents.h"
#include "framework/pools/PoolComponents.h"
#include "framework/pools/PoolSceneObject.h"
#include "framework/testing/StarterScene.h"
#include "framework/timers/ManagerTimers.h"
#include "framework/timers/TimersUpdater.h"
#include "game/scenes/DriftGameStarter.h"
#include "game/scenes/GameStarter.h"
#include "game/scenes/MenuStarter.h"
#include "shell/LoginStarter.h"
#include "shell/LogoutSystem.h"
#include "shell/SaveLoadSystem.h"
#include "shell/StarterList.h"
#include "shell/State2EventSystem.h"
#include "shell/SuspendSystem.h"
#include "shell/UILoginController.h"
#include "shell/UIPopupController.h"
#include "shell/tests/LoginTestSupport.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UIManager.h"

namespace LoginTesting {
namespace {

using Boltwick::Starters::Registration;
using Halcyra::Core;
using Halcyra::Extensions::HashCodeTypeTool;

// Turns a list into names, so that one comparison covers both content and order and a failure
// prints something readable.
std::vector<std::string> NamesOf(const std::vector<Registration>& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(HashCodeTypeTool::NameOf(*entry.Type));
    return out;
}

// The expected side of such a comparison. std::type_info cannot be copied, so the types are passed
// as pointers to what typeid returns, which lives until the program ends.
std::vector<std::string> NamesOf(const std::vector<const std::type_info*>& types) {
    std::vector<std::string> out;
    for (const auto* type : types) out.push_back(HashCodeTypeTool::NameOf(*type));
    return out;
}

// The framework's managers, each found in the current Core.
int BaseManagers() {
    // Each comparison adds 0 or 1, so 7 means that all are there. A lower number tells how many
    // are absent but not which.
    return (Core::Get<Framework::Managers::ManagerUpdate>() != nullptr) +
           (Core::Get<Halcyra::Managers::ManagerEvents>() != nullptr) +
           (Core::Get<Halcyra::Entities::EntitiesManager>() != nullptr) +
           (Core::Get<Halcyra::Managers::ManagerTimers>() != nullptr) +
           (Core::Get<Halcyra::Managers::TimersUpdater>() != nullptr) +
           (Core::Get<Halcyra::Pools::PoolComponents>() != nullptr) +
           (Core::Get<Halcyra::Pools::PoolSceneObject>() != nullptr);
}

// Adds nothing to BootedGame; it gives these tests a suite name of their own.
class LoginScene : public BootedGame {};

// Checks the starter's static lists first, which needs no running game, and then boots and checks
// that the Core of the active scene really holds what they name. A system added, removed or moved
// in LoginStarter has to be changed here too.
TEST_F(LoginScene, ItsCoreHoldsOneDataComponentTheBaseManagersAndTheSevenSystemsInOrder) {
    namespace B = Boltwick;
    using B::Starters::LoginStarter;
    EXPECT_EQ(NamesOf(LoginStarter::DataList()), NamesOf({&typeid(B::UI::DataUIManager)}));
    EXPECT_EQ(
        NamesOf(LoginStarter::SystemsList()),
        NamesOf({&typeid(B::Save::Systems::SaveLoadSystem), &typeid(B::Backend::State2EventSystem),
                 &typeid(B::UI::UIControllerSystem), &typeid(B::Backend::Systems::UIPopupController),
                 &typeid(B::Login::Systems::UILoginController), &typeid(B::Backend::Systems::LogoutSystem),
                 &typeid(B::Backend::Systems::SuspendSystem)}));

    Boot();
    ASSERT_TRUE(loop.StepUntil([&] { return Count("loaded", kLogin) == 1; }, 20));
    loop.Step();
    ASSERT_EQ(ActiveScene(), kLogin);
    // An entry carries its own lookup, so the loop can ask the Core for each type without naming
    // it.
    for (const auto* list : {&LoginStarter::DataList(), &LoginStarter::SystemsList()})
        for (const Registration& entry : *list)
            EXPECT_NE(entry.Find(), nullptr) << HashCodeTypeTool::NameOf(*entry.Type);
    EXPECT_EQ(BaseManagers(), 7);
    // The scene's wrapper brings the UI set-up, and the controller built the screens from it.
    ASSERT_NE(Core::Get<B::UI::DataUISetup>(), nullptr);
    // The data component holds the manager under a more general type. The cast gives null for
    // anything but a UIManager, and the next line stops the test before it is used.
    auto* manager = dynamic_cast<Halcyra::UI::UIManager*>(Core::Get<B::UI::DataUIManager>()->Value.Get());
    ASSERT_NE(manager, nullptr);
    for (auto id : {::UI::UIIDs::LoginWindow, ::UI::UIIDs::RegistrationWindow, ::UI::UIIDs::OfflinePopup,
                    ::UI::UIIDs::DownPopup, ::UI::UIIDs::AnotherSessionPopup})
        EXPECT_TRUE(manager->Holds(::UI::ScreenId(id))) << static_cast<int>(id);
    EXPECT_NE(Engine::Find::FirstOfType<Engine::EventSystem>(), nullptr) << "the scene's UI input dispatcher";
}

// What the probes saw when each woke, in order.
std::vector<std::string> woken;

// The number makes each probe a type of its own, so several can be registered in one Core and
// looked up separately.
template <int N>
class Probe : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    // Writes to the shared list, so the order of its entries is the order of waking.
    void OnAwake() override { woken.push_back("system" + std::to_string(N)); }
};

struct DataProbe : Components::DataComponent<DataProbe>, Halcyra::IAwake {
    void OnAwake() override { woken.push_back("data"); }
};

// Mixes a data component with a system, to show that a pack's list may hold both kinds.
class TestPack : public Boltwick::Starters::Pack {
protected:
    const std::vector<Registration>& Entries() const override {
        // Handed out by reference, so the list has to outlive the call; being static, it is built
        // on the first call and kept.
        static const std::vector<Registration> list = {Boltwick::Starters::Entry<DataProbe>(),
                                                       Boltwick::Starters::Entry<Probe<3>>()};
        return list;
    }
};

TEST(StarterLists, APackRegistersItsOwnListAtItsPlaceAndIsNotFoundItself) {
    Engine::Testing::SteppedLoop loop;
    // The list is global, so a repeated run in the same process would otherwise start with the old
    // entries.
    woken.clear();
    FrameworkTesting::StarterScene scene;
    scene.Systems = [](Core& core) {
        using Boltwick::Starters::Entry;
        // The pack stands second of three, and its two entries take that place: system1, then data
        // and system3 from the pack, then system2. Were packs expanded at the end, system2 would
        // come before data.
        Boltwick::Starters::RegisterAll(core, {Entry<Probe<1>>(), Entry<TestPack>(), Entry<Probe<2>>()});
    };
    scene.Register(3);
    ASSERT_NE(FrameworkTesting::LoadStarterScene(3), nullptr);
    // Checked with no loop step after loading, so the waking has to be finished by the time the
    // load returns.
    EXPECT_EQ(woken, (std::vector<std::string>{"system1", "data", "system3", "system2"}));
    // Only the pack's entries reach the Core; the pack itself cannot be fetched from it.
    EXPECT_EQ(Core::Get<TestPack>(), nullptr);
    EXPECT_NE(Core::Get<DataProbe>(), nullptr);
    EXPECT_NE(Core::Get<Probe<3>>(), nullptr);
}

TEST(StarterLists, EveryStarterRunsTheFrameworksStepsFirst) {
    Engine::Testing::SteppedLoop loop;
    struct Row {
        const char* name;
        // The lambdas below capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*add)(Engine::SceneObject&);
    } rows[] = {
        {"menu", [](Engine::SceneObject& o) { o.AddComponent<Boltwick::Starters::MenuStarter>(); }},
        {"race", [](Engine::SceneObject& o) { o.AddComponent<Boltwick::Starters::GameStarter>(); }},
        {"drift race",
         [](Engine::SceneObject& o) { o.AddComponent<Boltwick::Starters::DriftGameStarter>(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row registers the same scene number with its own builder. The builder refers to
        // row, which is fine because the scene is loaded within the same pass of the loop.
        Engine::SceneManager::Register(
            4, "Location2", [&row](Engine::Scene&) { row.add(*Engine::SceneObject::Create("Starter")); });
        // In later rows this is the Core left by the previous starter, so a valid pointer after
        // loading is not enough; it has to be a different one.
        Core* before = Core::Instance();
        ASSERT_NE(Engine::SceneManager::LoadScene(4), nullptr);
        EXPECT_NE(Core::Instance(), before) << "the starter built the scene's Core";
        EXPECT_TRUE(Core::Instance()->IsReady());
        // The managers come from the framework's steps, so a starter that left those out would
        // fall short of 7 here.
        EXPECT_EQ(BaseManagers(), 7);
        EXPECT_NE(Engine::Find::ByName("Pools"), nullptr);
    }
}

}  // namespace
}  // namespace LoginTesting
