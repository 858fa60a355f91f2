/*
 * Puts the garage's windows into the garage test scene and drives them as a player would, through
 * global events and pointer clicks. AddGarageWindowsToMenu comes first, before the scene is
 * loaded, because it mostly leaves callbacks that fill the core while the scene is being built.
 * The other functions need the running scene: some send the events that show or hide windows,
 * others find a window by its path under the UI canvas. The window is looked up anew on each call,
 * so no pointer outlives a closed or rebuilt window, and a missing one is reported through the
 * return value.
 */
#include "garage/tests/GarageWindowsFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/AssetLoader.h"
#include "engine/render/Assets.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/factories/FactorySpawnLoadable.h"
#include "game/scenes/CarTemplates.h"
#include "game/scenes/GarageScreens.h"
#include "game/scenes/LocResource.h"
#include "engine/ui/EventSystem.h"
#include "garage/ChooseGarageWindow.h"
#include "garage/EquipmentWindow.h"
#include "garage/CarDummyTemplates.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/GarageWindowSettings.h"
#include "shell/TuningData.h"
#include "tuning/model/DataCurrentCarTuningProcesses.h"
#include "tuning/model/TuningEvents.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIEvents.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/layers/UISetup.h"
#include "ui_framework/widgets/ConfirmPopup.h"

namespace GarageWindowsTesting {

using Halcyra::Extensions::EventsExtensions;

// The numbered slots belong to the scene: assigning one replaces whatever it held, so another user
// of the scene must not reuse Data 101 or Modules 1 and 2.
void AddGarageWindowsToMenu(Boltwick::Testing::GarageTestScene& scene) {
    // The game's own string table, so the windows read as a player sees them.
    Engine::Assets::AddText("loc", std::string(Boltwick::Game::LocResourceText()));
    Boltwick::Game::GarageScreens::RegisterTemplates();
    // The preview's cars come at once.
    for (const auto id : Boltwick::Game::CarTemplates::TemplateIds())
        Engine::AssetLoader::SetDelay(Boltwick::Game::CarTemplates::TemplateName(id), 0);
    // The popup is not among the garage screens' own names, so it is registered here and its
    // template name is appended to the setup's list below.
    UI::Panels::ConfirmPopup::RegisterTemplate();
    scene.Data[101] = [](Halcyra::Core& core) {
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        auto setup = std::make_shared<Halcyra::UI::UISetup>();
        setup->screens = Boltwick::Game::GarageScreens::TemplateNames();
        setup->screens.push_back(UI::Panels::ConfirmPopup::kTemplate);
        core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
    };
    // Plain factory: the car dummies' nodes followed by the screens' nodes, all in one list before
    // the factory is handed over.
    scene.Modules[1] = [](Halcyra::Core& core) {
        auto factory = std::make_shared<Halcyra::FactorySpawn>();
        factory->Nodes = Boltwick::Garage::CarDummyTemplates::SpawnNodes();
        for (auto& node : Boltwick::Game::GarageScreens::SpawnNodes()) factory->Nodes.push_back(node);
        Engine::Assets::Add(factory);
        core.Add(std::shared_ptr<Engine::Object>(factory));
    };
    // The real cars come from a separate loadable factory, whose templates had their loading delay
    // set to zero above.
    scene.Modules[2] = [](Halcyra::Core& core) {
        auto factory = std::make_shared<Halcyra::FactorySpawnLoadable>();
        factory->Nodes = Boltwick::Game::CarTemplates::LoadableNodes();
        Engine::Assets::Add(factory);
        core.Add(std::shared_ptr<Engine::Object>(factory));
    };
}

// Hides everything first, so the garage window opens alone whatever an earlier step left on
// screen. The instance id picks the owned car, not the catalogue entry.
void OpenGarageWindow(int instanceId) {
    EventsExtensions::SendGlobalEvent(nullptr, Boltwick::UI::HideAllWindowsEvent{});
    EventsExtensions::SendGlobalEvent(
        nullptr, Boltwick::UI::ShowWindowEvent{UI::ScreenId(UI::UIIDs::GarageWindow),
                                               std::make_shared<Boltwick::Garage::GarageWindowSettings>(instanceId)});
}

void SetRunningTuning(bool running) {
    auto* processes = Halcyra::Core::Get<Boltwick::Tuning::DataCurrentCarTuningProcesses>();
    // A fresh list each time, so repeated calls don't pile up processes: running gives one default
    // entry, not running gives an empty list rather than null. The event goes out last, when
    // listeners can already read the new list.
    processes->CurrentTunings = std::make_shared<std::vector<Boltwick::Tuning::DelayItemProcess>>();
    if (running) processes->CurrentTunings->push_back({});
    EventsExtensions::SendGlobalEvent(nullptr, Boltwick::Tuning::CurrentTuningsListUpdatedEvent{});
}

namespace {

// Shared by both card windows; W needs Widgets() whose cards have a buyButton. On failure it
// returns false and fills reason, which may be null.
template <class W>
bool ClickCard(const char* window, int index, std::string* reason) {
    auto* object = Engine::PointerInput::FindByPath(std::string("UICanvas/Windows/") + window);
    auto* screen = object != nullptr ? object->GetComponent<W>() : nullptr;
    // With three cards, indices 0 to 2 pass and 3 is refused. The negative check comes before the
    // cast to an unsigned index below.
    if (screen == nullptr || index < 0 || index >= static_cast<int>(screen->Widgets().size())) {
        if (reason != nullptr) *reason = "no such card";
        return false;
    }
    auto* card = screen->Widgets()[static_cast<std::size_t>(index)].Get();
    auto* button = card != nullptr ? card->buyButton.Get() : nullptr;
    if (button == nullptr) {
        if (reason != nullptr) *reason = "the card has no buy button";
        return false;
    }
    return Engine::PointerInput::ClickObject(button->gameObject(), reason);
}

}  // namespace

bool ClickGarageCard(int index, std::string* reason) {
    return ClickCard<Boltwick::Garage::ChooseGarageWindow>("ChooseGarageWindow", index, reason);
}

bool ClickEquipmentCard(int index, std::string* reason) {
    return ClickCard<Boltwick::Garage::EquipmentWindow>("EquipmentWindow", index, reason);
}

namespace {

Boltwick::Garage::EquipmentWindow* EquipmentWindow() {
    auto* object = Engine::PointerInput::FindByPath("UICanvas/Windows/EquipmentWindow");
    return object != nullptr ? object->GetComponent<Boltwick::Garage::EquipmentWindow>() : nullptr;
}

}  // namespace

// Tells a missing window (-1) from one that is there without cards (0).
int EquipmentCardCount() {
    auto* window = EquipmentWindow();
    return window != nullptr ? static_cast<int>(window->Widgets().size()) : -1;
}

// Takes a card away from under the window, either back to its pool or destroyed, so a test can see
// how the window copes. False means there was no card to take.
bool TakeFirstEquipmentCard(CardFate fate) {
    auto* window = EquipmentWindow();
    auto* card = window != nullptr && !window->Widgets().empty() ? window->Widgets().front().Get() : nullptr;
    if (card == nullptr) return false;
    if (fate == CardFate::BackToPool) card->ReturnToPool();
    if (fate == CardFate::Destroyed) Engine::Object::Destroy(card->gameObject());
    return true;
}

void HideAllWindows() { EventsExtensions::SendGlobalEvent(nullptr, Boltwick::UI::HideAllWindowsEvent{}); }

void OpenEquipmentWindow() {
    auto settings = std::make_shared<Boltwick::Garage::EquipmentWindowSettings>();
    settings->Title = "equipment";
    settings->Groups = Halcyra::Core::Get<Boltwick::Garage::DataGarageEquipment>()->Groups;
    // An empty action, so that going back has something to call and leads nowhere.
    settings->BackAction = [] {};
    HideAllWindows();
    EventsExtensions::SendGlobalEvent(
        nullptr, Boltwick::UI::ShowWindowEvent{UI::ScreenId(UI::UIIDs::EquipmentWindow), std::move(settings)});
}

bool EquipmentWindowActive() {
    auto* window = EquipmentWindow();
    // Checks the whole parent chain: a window that is itself on but sits under a switched-off
    // parent counts as closed, as does a missing one.
    return window != nullptr && window->gameObject()->ActiveInHierarchy();
}

}  // namespace GarageWindowsTesting
