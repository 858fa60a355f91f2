// The inventory: the item events on the held items, the ids in the local save (an unknown id as
// an empty place, a load appending), the lookups over empty places, the fitted item leaving, the
// wrapper's catalogue from the tuning containers, and the window that fills nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "garage/DataInventoryWrapper.h"
#include "garage/InventoryManagingSystem.h"
#include "garage/InventorySaveLoadSystem.h"
#include "garage/InventoryTuningUseItemsSystem.h"
#include "garage/InventoryWindow.h"
#include "garage/model/DataInventory.h"
#include "garage/model/InventoryEvents.h"
#include "garage/model/InventoryExtensions.h"
#include "garage/tests/GarageTestSupport.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningContainer.h"
#include "tuning/model/TuningStep.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/layers/UISetup.h"

namespace {

using namespace Boltwick::Inventory;
using namespace GarageTesting;
using Boltwick::Save::LocalStorage;
using Boltwick::Tuning::TuningType;
using ItemList = InventoryExtensions::ItemList;

// Each call makes a new object, so two parts of one id are still different items: comparing the
// pointers tells them apart, comparing ids does not. The id is all that varies here.
std::shared_ptr<Boltwick::Tuning::StatsTuningPart> Part(int id) {
    return std::make_shared<Boltwick::Tuning::StatsTuningPart>(id, "part", "", Engine::Ref<Engine::Sprite>(),
                                                               TuningType::Engine, true, false, false, 10,
                                                               100, 1, false, 1, 1, 1, 0, 0);
}

// An empty place reads as 0, the same number the save holds for it, so the result can be compared
// with the saved ids directly.
std::vector<int> IdsOf(const ItemList& items) {
    std::vector<int> ids;
    for (const auto& item : items) ids.push_back(item != nullptr ? item->Id() : 0);
    return ids;
}

// The menu's two inventory systems in their order over a catalogue of part 12, part 40, an empty
// place and a second object of id 40.
class InventoryScene : public ::testing::Test {
protected:
    // The flags `saved` and `withUseItems` are read in here, so a test sets them before the call.
    // The save record has to be in place before the scene loads, because the saved ids are turned
    // into items while the scene starts.
    void Start(std::vector<std::int32_t> savedIds, ItemList heldBefore = {}) {
        if (saved) {
            // The storage is static and outlives a test, so a fresh record keeps the ids of an
            // earlier test out of this one.
            LocalStorage::GameData() = std::make_shared<Boltwick::Save::GameData>();
            LocalStorage::GameData()->Items = std::move(savedIds);
        }
        FrameworkTesting::StarterScene scene;
        scene.Data = [this, heldBefore](Halcyra::Core& core) {
            inventory = core.Add<DataInventory>();
            // The order matters: part40 stands before its twin, so a lookup of id 40 yields
            // part40. The empty place between them makes a search for an unknown id pass over a
            // null.
            inventory->All = {part12, part40, nullptr, twinOf40};
            inventory->Items = heldBefore;
        };
        scene.Systems = [this](Halcyra::Core& core) {
            core.Add<Systems::InventoryManagingSystem>();
            core.Add<Systems::InventorySaveLoadSystem>();
            if (withUseItems) core.Add<Systems::InventoryTuningUseItemsSystem>();
            heard = core.Add<Listener<RemoveItemEvent>>();
            heard->On<RemoveItemEvent>([this](const RemoveItemEvent& e) {
                // Written as car instance id / instance id / item id, with 0 for an event that
                // carries no item.
                removals.push_back(std::to_string(e.CarInstanceId) + "/" + std::to_string(e.InstanceId) +
                                   "/" + std::to_string(e.Value != nullptr ? e.Value->Id() : 0));
            });
        };
        ASSERT_NE(LoadScene(2, scene), nullptr);
        loop.Step();
    }
    // Returns a copy, and needs a record to exist: a test that runs without one must not call it.
    static std::vector<std::int32_t> SavedIds() { return LocalStorage::GameData()->Items; }

    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    bool saved = true;
    bool withUseItems = false;
    // The tests compare these pointers with the held items, which proves that the very object from
    // the catalogue is held and not one that merely shares its id.
    std::shared_ptr<Boltwick::Tuning::StatsTuningPart> part12 = Part(12);
    std::shared_ptr<Boltwick::Tuning::StatsTuningPart> part40 = Part(40);
    std::shared_ptr<Boltwick::Tuning::StatsTuningPart> twinOf40 = Part(40);
    std::shared_ptr<DataInventory> inventory;
    std::shared_ptr<Listener<RemoveItemEvent>> heard;
    std::vector<std::string> removals;
};

// The rows build on each other: each starts from the items the row before it left.
TEST_F(InventoryScene, EachObjectIsHeldOnceAndEveryEventRewritesTheSave) {
    Start({});
    struct Row {
        bool add;
        std::shared_ptr<IItem> item;
        std::vector<int> held;
        const char* proves;
    } rows[] = {
        {true, part40, {40}, "added"},
        {true, part40, {40}, "the same object again: still once"},
        {true, twinOf40, {40, 40}, "another object of the same id"},
        {false, part12, {40, 40}, "removing what is not held changes nothing"},
        {false, part40, {40}, "the object itself goes"},
    };
    for (const Row& row : rows) {
        // A marker no row expects. It has to be gone after the event, so even a row that changes
        // nothing held proves that the save was written again.
        LocalStorage::GameData()->Items = {999};
        if (row.add)
            Send(AddItemEvent{7, row.item});
        else
            Send(RemoveItemEvent{3, 7, row.item});
        EXPECT_EQ(IdsOf(inventory->Items), row.held) << row.proves;
        EXPECT_EQ(SavedIds(), std::vector<std::int32_t>(row.held.begin(), row.held.end())) << row.proves;
    }
    // The ids alone cannot say which of the two 40s went, so the one left is checked by pointer.
    ASSERT_EQ(inventory->Items.size(), 1u);
    EXPECT_EQ(inventory->Items[0], twinOf40);
}

// The places keep their order: 12 finds part12, while 999 and 0 each leave a null, so {12, 999, 0}
// goes back into the save as {12, 0, 0}. The unknown id itself is lost by this.
TEST_F(InventoryScene, AnUnknownSavedIdBecomesAnEmptyPlaceAndIsWrittenBackAsZero) {
    Start({12, 999, 0});
    EXPECT_EQ(inventory->Items, (ItemList{part12, nullptr, nullptr}));
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "999"), 1) << "only the id that is no empty place";
    // The scene end saves once more.
    LocalStorage::GameData()->Items.clear();
    // No item event is sent in this test, so the list cleared above can be filled again only by
    // the first scene ending when the next one replaces it.
    Engine::SceneManager::Register(3, "Next", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene(3);
    loop.Step();
    EXPECT_EQ(SavedIds(), (std::vector<std::int32_t>{12, 0, 0}));
}

TEST_F(InventoryScene, TheLoadAppendsToWhatIsHeld) {
    Start({40, 12}, {twinOf40});
    EXPECT_EQ(inventory->Items, (ItemList{twinOf40, part40, part12})) << "the first item of id 40 is taken";
}

// The inventory still works in memory without a record: the added item is held, and the event must
// not create a record to store it in.
TEST_F(InventoryScene, WithoutASaveRecordNothingIsReadOrWritten) {
    saved = false;
    LocalStorage::GameData() = nullptr;
    Start({});
    Send(AddItemEvent{1, part12});
    EXPECT_EQ(inventory->Items, ItemList{part12});
    EXPECT_EQ(LocalStorage::GameData(), nullptr);
}

// The equip event leads to a remove event, which takes the item out of the inventory and out of
// the save. Of the numbers sent, 9 arrives as the car instance id, while 55 does not appear and
// the instance id is 0.
TEST_F(InventoryScene, AFittedItemLeavesTheInventory) {
    withUseItems = true;
    Start({12});
    Send(EquipItemEvent{part12, 55, 9});
    EXPECT_EQ(removals, std::vector<std::string>{"9/0/12"});
    EXPECT_TRUE(inventory->Items.empty());
    EXPECT_TRUE(SavedIds().empty());
}

// A search reads an empty place as id 65000, so looking for 65000 stops at the null in front and
// never reaches the real part behind it. Listing the ids writes the same place as 0 instead.
TEST(InventoryLookups, AnEmptyPlaceCountsAsTheMissingIdAndFindsNothing) {
    const auto part = Part(12);
    const auto missing = Part(65000);
    const ItemList items = {nullptr, part, missing};
    EXPECT_EQ(InventoryExtensions::GetItemWithThisId(12, &items), part);
    EXPECT_EQ(InventoryExtensions::GetItemWithThisId(65000, &items), nullptr)
        << "the empty place comes first";
    EXPECT_EQ(InventoryExtensions::GetItemWithThisId(7, &items), nullptr);
    EXPECT_EQ(InventoryExtensions::GetItemWithThisId(12), nullptr) << "no Core: no catalogue";

    // The answer has one place for each id asked: the repeated 12 gives the part twice and the
    // unknown 7 gives a null between them. A null id list gives no list at all, which differs from
    // an empty one.
    const std::vector<std::int32_t> ids = {12, 7, 12};
    EXPECT_EQ(InventoryExtensions::GetItemsWithThisIds(&ids, &items), (ItemList{part, nullptr, part}));
    EXPECT_FALSE(InventoryExtensions::GetItemsWithThisIds(nullptr, &items).has_value());
    EXPECT_EQ(InventoryExtensions::GetItemsIds(items), (std::vector<std::int32_t>{0, 12, 65000}));
    EXPECT_EQ(InventoryExtensions::GetItemsId(items), (std::vector<std::int32_t>{0, 12, 65000}));
}

TEST(InventoryWrapper, AnEmptyCatalogueTakesEveryItemOfTheTuningContainers) {
    using Boltwick::Tuning::TuningContainer;
    using Boltwick::Tuning::TuningStep;
    const auto a = Part(1), b = Part(2), c = Part(3);
    auto step = [](std::uint16_t id, TuningStep::Parts parts) {
        return std::make_shared<TuningStep>(id, "step", TuningType::Engine, Engine::Ref<Engine::Sprite>(),
                                            true, 0, std::move(parts), false, false, false);
    };
    // The parts are gathered container by container and step by step, giving 1, 2, 3. The step
    // without parts and the null container add nothing and must not stop the walk.
    const DataInventoryWrapper::Containers containers = {
        std::make_shared<TuningContainer>("engine", TuningType::Engine, Engine::Ref<Engine::Sprite>(),
                                          TuningContainer::StepList{step(1, {a, b}), step(2, {})}, false),
        nullptr,
        std::make_shared<TuningContainer>("brakes", TuningType::Brakes, Engine::Ref<Engine::Sprite>(),
                                          TuningContainer::StepList{step(3, {c})}, false)};

    DataInventoryWrapper wrapper;
    wrapper.Validate(nullptr);
    EXPECT_TRUE(wrapper.all.empty()) << "no tuning data wrapper beside it";
    wrapper.Validate(&containers);
    EXPECT_EQ(wrapper.all, (std::vector<std::shared_ptr<Boltwick::Tuning::ITuning>>{a, b, c}));
    // Appending again would make six items out of the three.
    wrapper.Validate(&containers);
    EXPECT_EQ(wrapper.all.size(), 3u) << "a filled catalogue stays";
}

TEST(InventoryWindowScreen, ShowsNothingFromItsSettings) {
    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    // The template is registered before the scene loads, since the setup below names it as a
    // screen.
    InventoryWindow::RegisterTemplate();
    FrameworkTesting::StarterScene scene;
    scene.Data = [](Halcyra::Core& core) {
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        auto setup = std::make_shared<Halcyra::UI::UISetup>();
        setup->screens = {InventoryWindow::kTemplate};
        core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
        core.Add<Boltwick::UI::DataUIManager>();
    };
    scene.Systems = [](Halcyra::Core& core) { core.Add<Boltwick::UI::UIControllerSystem>(); };
    ASSERT_NE(LoadScene(2, scene), nullptr);
    loop.Step();

    auto settings = std::make_shared<InventoryWindowSettings>();
    settings->Title = "Held items";
    settings->Items = {Part(12)};
    bool backRan = false;
    // The flag is captured by reference, so a call of the action at any later point of the test
    // would show in it.
    settings->BackAction = [&] { backRan = true; };
    EXPECT_TRUE(settings->DontHideIfNotForeground());
    EXPECT_EQ(settings->Priority(), Halcyra::UI::WindowPriority::Foreground);
    EXPECT_FALSE(settings->IsPopup());
    ::UI::Extensions::UIExtensions::ShowScreen(nullptr, ::UI::UIIDs::Inventory, settings);
    // The screen is not there at once: the frames let it be created before it is searched for.
    loop.Frames(30);

    auto* window = Engine::Find::FirstOfType<InventoryWindow>();
    ASSERT_NE(window, nullptr) << "screen 14 is shown";
    // The window did receive this very settings object, so the blank title and the idle button
    // below are not down to lost settings.
    EXPECT_EQ(window->Settings(), settings);
    EXPECT_TRUE(window->DontHideIfNotForeground());
    ASSERT_NE(window->titleLabel.Get(), nullptr);
    EXPECT_EQ(window->titleLabel->GetText(), "") << "the title is not shown";
    ASSERT_NE(window->backButton.Get(), nullptr);
    window->backButton->OnClick().Invoke();
    EXPECT_FALSE(backRan) << "nothing wires the back action";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

}  // namespace
