// Opening the garage's windows in the largest garage with every place filled (as many owned cars
// as it has car places, every employee place taken, every equipment level owned): the garage
// window, the garage choice window and the equipment window, each shown through the UI manager
// (show, set-up, binding of its cards) and laid out, against spawning, binding and laying out as
// many plain pooled property widgets through the same factory in the same scene. The garage
// window spawns no property widget: its side spawns one per two texts it fills, a property
// widget being a title and a value. Target: each opening at most 2x. For comparison, the same rows
// spawned the way a window gets its cards: hidden while they are placed, shown afterwards.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "career/model/DataEmployers.h"
#include "engine/core/PlayerLoop.h"
#include "engine/render/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"
#include "framework/testing/StarterScene.h"
#include "game/scenes/GarageContent.h"
#include "game/scenes/GarageScreens.h"
#include "game/scenes/LocResource.h"
#include "garage/ChooseGarageWindow.h"
#include "garage/EquipmentWindow.h"
#include "garage/GarageEquipmentServerSyncSystem.h"
#include "garage/GarageWindow.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/GarageWindowSettings.h"
#include "racing/model/CarStatsData.h"
#include "racing/model/RaceSceneData.h"
#include "shell/TuningData.h"
#include "tuning/model/DataCurrentCarTuningProcesses.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIEvents.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/layers/UISetup.h"
#include "ui_framework/widgets/ItemWidgets.h"

namespace {

using namespace Boltwick;
using Halcyra::Extensions::EventsExtensions;

constexpr int kSceneIndex = 1;

// The largest garage of the catalogue, with its places.
Game::GaragePlan LargestGarage() {
    const auto& plans = Game::GaragePlans();
    return *std::max_element(plans.begin(), plans.end(), [](const Game::GaragePlan& a, const Game::GaragePlan& b) {
        return a.CarPlaces + a.EmployeePlaces < b.CarPlaces + b.EmployeePlaces;
    });
}

void FillGarageData(Halcyra::Core& core) {
    const Game::GaragePlan plan = LargestGarage();

    // Every garage of the catalogue bought, the largest the current one.
    std::vector<std::shared_ptr<Garage::IGarage>> garages;
    std::shared_ptr<Garage::IGarage> current;
    for (auto& garage : Game::MakeGarageTwins()) {
        garage->Own();
        if (garage->Id() == static_cast<std::int32_t>(plan.Id)) current = garage;
        garages.push_back(garage);
    }
    core.Add<Garage::DataGarages>()->Values = garages;
    core.Add<Garage::DataGarage>()->Value = current != nullptr ? current : garages.back();

    // As many owned cars as the garage has car places, the first on show.
    auto cars = core.Add<Garage::DataCars>();
    auto twins = Game::MakeCarTwins();
    std::vector<std::shared_ptr<Garage::ICar>> all(twins->cars.begin(), twins->cars.end());
    cars->All = all;
    for (int i = 0; i < plan.CarPlaces; ++i) cars->Owned.Add(1000 + i, all[static_cast<std::size_t>(i) % all.size()]);
    auto car = core.Add<Garage::DataCar>();
    car->InstanceId = cars->Owned.PairAt(0).first;
    car->Car.SetValue(cars->Owned.PairAt(0).second);
    core.Add<Garage::DataGarageSlots>();

    // Every employee place taken.
    auto employers = core.Add<Garage::DataGarageEmployers>();
    auto hired = core.Add<Career::DataEmployers>();
    for (int i = 0; i < plan.EmployeePlaces; ++i) {
        Garage::EmployerSlotGroup slot;
        slot.IsNotFree = true;
        employers->Slots.push_back(slot);
        hired->Hired.Add(2000 + i, i + 1);
    }

    // Every equipment level owned.
    auto equipment = core.Add<Garage::DataGarageEquipment>();
    int instance = 3000;
    for (auto& item : Game::MakeEquipmentTwins()) {
        item->Own();
        equipment->All.push_back(item);
        equipment->Owned.Add(instance++, item);
    }
    Garage::Systems::GarageEquipmentServerSyncSystem::AddGroups(equipment->All, equipment->Groups);

    core.Add<Tuning::DataCurrentCarTuningProcesses>()->CurrentTunings =
        std::make_shared<std::vector<Tuning::DelayItemProcess>>();
    core.Add<Game::DataMaxSpeed>();
    core.Add<Game::DataAcceleration>();
    core.Add<Game::DataControlls>();
    core.Add<Game::DataMaxSpeedBonus>();
    core.Add<Game::DataAccelerationBonus>();
    core.Add<Game::DataControllsBonus>();
}

// A fresh engine with the menu's garage scene as far as these windows go: the garage data, the UI
// manager with the garage screens, and the spawn factory with the pooled widgets.
void StartScene() {
    BenchEngine::FreshEngine();
    // The game's own string table, so the windows localize as a player's do.
    Engine::Assets::AddText("loc", std::string(Game::LocResourceText()));
    Game::GarageScreens::RegisterTemplates();
    FrameworkTesting::StarterScene scene;
    scene.Data = [](Halcyra::Core& core) {
        FillGarageData(core);
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        auto setup = std::make_shared<Halcyra::UI::UISetup>();
        setup->screens = Game::GarageScreens::TemplateNames();
        core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
        core.Add<Boltwick::UI::DataUIManager>();
    };
    scene.Modules = [](Halcyra::Core& core) {
        auto factory = std::make_shared<Halcyra::FactorySpawn>();
        factory->Nodes = Game::GarageScreens::SpawnNodes();
        Engine::Assets::Add(factory);
        core.Add(std::shared_ptr<Engine::Object>(factory));
    };
    scene.Systems = [](Halcyra::Core& core) { core.Add<Boltwick::UI::UIControllerSystem>(); };
    scene.Register(kSceneIndex);
    FrameworkTesting::LoadStarterScene(kSceneIndex);
    Engine::PlayerLoop::Step(1.0f / 60.0f);
}

// The window's settings as the UI systems make them.
std::shared_ptr<Halcyra::UI::IScreenSettings> SettingsOf(::UI::UIIDs id) {
    switch (id) {
        case ::UI::UIIDs::ChooseGarageWindow: {
            auto settings = std::make_shared<Garage::ChooseGarageWindowSettings>();
            settings->Title = "choose_garage";
            settings->Garages = *Halcyra::Core::Get<Garage::DataGarages>()->Values;
            settings->BackAction = [] {};
            return settings;
        }
        case ::UI::UIIDs::EquipmentWindow: {
            auto settings = std::make_shared<Garage::EquipmentWindowSettings>();
            settings->Title = "equipment";
            settings->Groups = Halcyra::Core::Get<Garage::DataGarageEquipment>()->Groups;
            settings->BackAction = [] {};
            return settings;
        }
        default:
            return std::make_shared<Garage::GarageWindowSettings>(Halcyra::Core::Get<Garage::DataCar>()->InstanceId);
    }
}

Engine::SceneObject* WindowObject(const char* name) {
    return Engine::PointerInput::FindByPath(std::string("UICanvas/Windows/") + name);
}

// Opens the window as the menu's controller does (every window hidden, then this one), then lays
// it out.
void Open(::UI::UIIDs id, const Engine::Ref<Engine::RectTransform>& rect) {
    EventsExtensions::SendGlobalEvent(nullptr, Boltwick::UI::HideAllWindowsEvent{});
    EventsExtensions::SendGlobalEvent(nullptr, Boltwick::UI::ShowWindowEvent{::UI::ScreenId(id), SettingsOf(id)});
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// Property widgets on show in the window after an opening; for the garage window, which has none,
// the texts it fills counted two to a widget.
int PropertyWidgetsOf(::UI::UIIDs id, const char* name) {
    Engine::SceneObject* window = WindowObject(name);
    if (window == nullptr) return 0;
    if (id == ::UI::UIIDs::GarageWindow)
        return static_cast<int>((window->GetComponentsInChildren<Engine::Text>().size() + 1) / 2);
    return static_cast<int>(window->GetComponentsInChildren<::UI::CustomPropertyWidget>().size());
}

struct Opening {
    ::UI::UIIDs id;
    const char* name;
};

const Opening kOpenings[] = {
    {::UI::UIIDs::GarageWindow, Game::GarageScreens::GarageWindow},
    {::UI::UIIDs::ChooseGarageWindow, Game::GarageScreens::ChooseGarageWindow},
    {::UI::UIIDs::EquipmentWindow, Game::GarageScreens::EquipmentWindow},
};

void BM_OpenWindow(benchmark::State& state) {
    const Opening& opening = kOpenings[state.range(0)];
    StartScene();
    Engine::SceneObject* window = WindowObject(opening.name);
    if (window == nullptr) {
        state.SkipWithError("the window was not set up");
        return;
    }
    Engine::Ref<Engine::RectTransform> rect(Engine::EnsureRectTransform(window));
    Open(opening.id, rect);
    const int widgets = PropertyWidgetsOf(opening.id, opening.name);
    int opened = 0;
    for (auto _ : state) {
        Open(opening.id, rect);
        benchmark::ClobberMemory();
        // Frames pass between openings in the game: what the openings left for the end of a frame
        // (cancelled tweens, routines) is swept now and then, outside the timing, so the time of
        // an opening does not grow with the number of iterations.
        if (++opened % 64 == 0) {
            state.PauseTiming();
            Engine::PlayerLoop::Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    state.counters["property_widgets"] = widgets;
}

// The number of property widgets the window's opening shows, measured in its own scene.
int CountFor(const Opening& opening) {
    StartScene();
    Engine::SceneObject* window = WindowObject(opening.name);
    if (window == nullptr) return 0;
    Open(opening.id, Engine::Ref<Engine::RectTransform>(Engine::EnsureRectTransform(window)));
    return PropertyWidgetsOf(opening.id, opening.name);
}

// inWindowOrder: the column is hidden while its rows are spawned and shown afterwards, and hidden
// again before the next round, as a window is when it is opened with its cards: the order's own
// cost, for comparison.
void PlainRows(benchmark::State& state, bool inWindowOrder) {
    const Opening& opening = kOpenings[state.range(0)];
    const int count = CountFor(opening);
    StartScene();
    // A column like a card's property list, on a panel of the manager's canvas.
    Engine::SceneObject* windows = Engine::PointerInput::FindByPath("UICanvas/Windows");
    Engine::RectTransform* content = Engine::CreateUIObject("Properties", windows != nullptr ? windows->transform() : nullptr);
    content->SetSizeDelta({360, 1000});
    content->gameObject()->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(6);
    Engine::Ref<Engine::RectTransform> rect(content);
    std::vector<Engine::Ref<::UI::CustomPropertyWidget>> rows;
    const auto spawn = [&] {
        if (inWindowOrder) content->gameObject()->SetActive(false);
        for (const auto& row : rows)
            if (auto* live = row.Get()) live->ReturnToPool();
        rows.clear();
        for (int i = 0; i < count; ++i) {
            auto* row = Halcyra::Extensions::FactorySpawnExtenstion::Spawn<::UI::CustomPropertyWidget>(
                nullptr, Halcyra::Enums::ObjectsId::OneFieldPropertyWidget, content);
            if (row == nullptr) continue;
            row->Bind({"car_slots_count", std::to_string(i)});
            rows.emplace_back(row);
        }
        if (inWindowOrder) content->gameObject()->SetActive(true);
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    };
    spawn();
    for (auto _ : state) {
        spawn();
        benchmark::ClobberMemory();
    }
    state.counters["property_widgets"] = count;
}

void BM_PlainPropertyWidgets(benchmark::State& state) { PlainRows(state, false); }
void BM_PlainRowsInWindowOrder(benchmark::State& state) { PlainRows(state, true); }

BENCHMARK(BM_OpenWindow)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPropertyWidgets)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRowsInWindowOrder)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    std::printf("\n");
    const char* what[] = {"garage window: opening / plain property widgets",
                          "garage choice window: opening / plain property widgets",
                          "equipment window: opening / plain property widgets"};
    for (int i = 0; i < 3; ++i)
        BenchRatio::PrintRatio(times, "BM_OpenWindow/" + std::to_string(i), "BM_PlainPropertyWidgets/" + std::to_string(i),
                               2.0, what[i]);
    // The windows with cards, against the same rows hidden while spawned and shown afterwards.
    const char* order[] = {"", "  choice window / plain rows in a window's order", "  equipment window / the same"};
    const char* rowsOnly[] = {"", "  plain rows: in a window's order / plain", "  the same, equipment window's rows"};
    for (int i = 1; i < 3; ++i) {
        const std::string inOrder = "BM_PlainRowsInWindowOrder/" + std::to_string(i);
        BenchRatio::PrintRatio(times, "BM_OpenWindow/" + std::to_string(i), inOrder, order[i]);
        BenchRatio::PrintRatio(times, inOrder, "BM_PlainPropertyWidgets/" + std::to_string(i), rowsOnly[i]);
    }
    BenchEngine::context.reset();
    return 0;
}
