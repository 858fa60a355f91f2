/*
 * Assembles the menu scene around one starter object and holds the lists that feed it: screen
 * names, templates, pooled widgets and sprites. Templates come first, since MakeSpawnFactory reads
 * some of them from the template store while it fills its nodes. BuildMenuScene then makes the UI
 * set-up and the factory, lets the garage wrappers and the developer tools add their parts, and
 * gives the starter its modules. The set-up and the factory are shared objects, so what the tools
 * add reaches the same ones the starter uses. MenuReady tells from outside when the result can be
 * seen.
 */
#include "game/scenes/MenuScene.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "framework/assets/SpriteAssetsId.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/factories/FactorySpawnLoadable.h"
#include "framework/factories/ObjectsId.h"
#include "game/scenes/AccountScreens.h"
#include "game/scenes/CarTemplates.h"
#include "game/scenes/DeveloperTools.h"
#include "game/scenes/GarageCharacters.h"
#include "game/scenes/GarageScreens.h"
#include "game/scenes/LoginScene.h"
#include "game/scenes/MenuSceneWrappers.h"
#include "game/scenes/MenuStarter.h"
#include "game/scenes/ProfileScreens.h"
#include "game/scenes/ShowroomScreens.h"
#include "game/scenes/WorldWidgetTemplates.h"
#include "garage/CarDummyTemplates.h"
#include "garage/InteractionPanel.h"
#include "garage/InventoryWindow.h"
#include "shell/GameVideoRewardWidget.h"
#include "shell/InfoNotificationPanel.h"
#include "shell/LoadingScreen.h"
#include "shell/NotificationPanel.h"
#include "shell/NotificationWidget.h"
#include "shell/NotificationsPopup.h"
#include "shell/ScenesId.h"
#include "ui_framework/layers/UISetup.h"
#include "ui_framework/widgets/ListWidgets.h"

namespace Boltwick::Game {

namespace {

using Halcyra::Enums::ObjectsId;

// The notices' close button: an icon the caller fills.
void BuildButtonIconWidget(Engine::SceneObject& root) {
    Engine::EnsureRectTransform(&root)->SetSizeDelta(Engine::Vector2(80, 80));
    auto* widget = root.AddComponent<UI::Widgets::ButtonIconWidget>();
    widget->icon = root.AddComponent<Engine::Image>();
    widget->button = root.AddComponent<Engine::Button>();
}

// A notice's progress: a slider with its title and value labels.
void BuildSliderInfoWidget(Engine::SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Engine::Vector2(260, 110));
    auto* widget = root.AddComponent<UI::Widgets::SliderInfoWidget>();
    // Both labels share this helper and differ only in name and height. The rows are 38 apart and
    // a label is 30 high, so title and value keep a gap of 8.
    auto label = [rect](const char* name, float y) {
        auto* labelRect = Engine::CreateUIObject(name, rect);
        labelRect->SetAnchoredPosition(Engine::Vector2(0, y));
        labelRect->SetSizeDelta(Engine::Vector2(250, 30));
        auto* text = labelRect->gameObject()->AddComponent<Engine::Text>();
        text->SetRaycastTarget(false);
        return text;
    };
    widget->titleLabel = label("Title", 38);
    widget->valueLabel = label("Value", 0);
    auto* sliderRect = Engine::CreateUIObject("Slider", rect);
    sliderRect->SetAnchoredPosition(Engine::Vector2(0, -38));
    sliderRect->SetSizeDelta(Engine::Vector2(250, 24));
    widget->slider = sliderRect->gameObject()->AddComponent<Engine::Slider>();
}

template <class Screen>
void RegisterOnce(const char* name) {
    // A name that is already taken keeps its builder, so a second call of RegisterTemplates leaves
    // it alone. Screen must have a static RegisterTemplate that takes the name.
    if (!Engine::Templates::Has(name)) Screen::RegisterTemplate(name);
}

void AddNode(Halcyra::FactorySpawn& factory, const char* name, ObjectsId id, int copies) {
    // The first node with an id wins, whatever its name, so an id that an earlier list brought in
    // is not added twice here.
    for (const auto& node : factory.Nodes)
        if (node.Id == id) return;
    // The template is looked up now, not at spawn time, so it must be registered before the
    // factory is made.
    factory.Nodes.push_back({name, id, Engine::Templates::Get(name), copies});
}

std::shared_ptr<Halcyra::FactorySpawn> MakeSpawnFactory() {
    auto factory = std::make_shared<Halcyra::FactorySpawn>();
    // An assignment, so it has to stay first: placed lower, it would throw away the nodes added
    // before it.
    factory->Nodes = Garage::CarDummyTemplates::SpawnNodes();
    GarageCharacters::AddSpawnNodes(*factory);
    WorldWidgetTemplates::AddSpawnNodes(*factory);
    // These go in with no look at the ids already listed, unlike the ones below, which pass
    // through AddNode.
    for (auto& node : GarageScreens::SpawnNodes()) factory->Nodes.push_back(std::move(node));
    constexpr int copies = MenuScene::kPooledNotificationWidgets;
    AddNode(*factory, Notifications::NotificationWidget::kTemplate, ObjectsId::NotificationWidget, copies);
    AddNode(*factory, MenuScene::ButtonIconWidget, ObjectsId::ButtonIconWidget, copies);
    AddNode(*factory, Notifications::GameVideoRewardWidget::kTemplate, ObjectsId::GameVideoRewardWidget,
            copies);
    AddNode(*factory, MenuScene::SliderInfoWidget, ObjectsId::SliderInfoWidget, copies);
    return factory;
}

// Every picture id has a sprite, named after its number, so no look-up of the menu comes back
// empty.
std::shared_ptr<AssetLibraries::SpritesLibraryWrapper> MakeSpritesLibrary() {
    auto library = std::make_shared<AssetLibraries::SpritesLibraryWrapper>();
    // Counts on CrossCircleIcon being the highest id: the loop runs from 1 up to and including it,
    // and 0 gets no sprite. An id added after it in the enum gets a sprite only when this bound
    // moves along.
    constexpr int last = static_cast<int>(AssetLibraries::SpriteAssetsId::CrossCircleIcon);
    library->Nodes.reserve(last);
    for (int id = 1; id <= last; ++id) {
        auto sprite = Engine::Sprite::Create("sprite " + std::to_string(id), Engine::Vector2(64, 64));
        // The local shared pointer ends with each turn of the loop and the library's reference is
        // made from the bare pointer, so the sprite is handed to the asset store first.
        Engine::Assets::Add(sprite);
        library->Nodes.push_back(
            {"", static_cast<AssetLibraries::SpriteAssetsId>(id), Engine::Ref<Engine::Sprite>(sprite.get())});
    }
    return library;
}

}  // namespace

namespace MenuScene {

std::vector<std::string> ScreenNames() {
    // The garage names start the list and the single panels end it. A new screen needs its name
    // here and a template registered under the same name.
    std::vector<std::string> names = GarageScreens::TemplateNames();
    for (auto& name : AccountScreens::TemplateNames()) names.push_back(std::move(name));
    for (auto& name : ProfileScreens::TemplateNames()) names.push_back(std::move(name));
    for (auto& name : ShowroomScreens::TemplateNames()) names.push_back(std::move(name));
    names.insert(names.end(),
                 {Notifications::NotificationsPopup::kTemplate, Notifications::NotificationPanel::kTemplate,
                  Notifications::InfoNotificationPanel::kTemplate, Inventory::InventoryWindow::kTemplate,
                  Garage::UI::InteractionPanel::kTemplate});
    return names;
}

void RegisterTemplates() {
    // Must run before BuildMenuScene, whose factory takes four of these widget templates by name.
    Halcyra::UI::UISetup::RegisterManagerTemplate();
    AccountScreens::RegisterTemplates();
    ProfileScreens::RegisterTemplates();
    ShowroomScreens::RegisterTemplates();
    GarageScreens::RegisterTemplates();
    RegisterOnce<Notifications::NotificationsPopup>(Notifications::NotificationsPopup::kTemplate);
    RegisterOnce<Notifications::NotificationPanel>(Notifications::NotificationPanel::kTemplate);
    RegisterOnce<Notifications::InfoNotificationPanel>(Notifications::InfoNotificationPanel::kTemplate);
    RegisterOnce<Notifications::NotificationWidget>(Notifications::NotificationWidget::kTemplate);
    RegisterOnce<Notifications::GameVideoRewardWidget>(Notifications::GameVideoRewardWidget::kTemplate);
    if (!Engine::Templates::Has(ButtonIconWidget))
        Engine::Templates::Register(ButtonIconWidget, BuildButtonIconWidget);
    if (!Engine::Templates::Has(SliderInfoWidget))
        Engine::Templates::Register(SliderInfoWidget, BuildSliderInfoWidget);
    RegisterOnce<Inventory::InventoryWindow>(Inventory::InventoryWindow::kTemplate);
    WorldWidgetTemplates::RegisterTemplates();
    GarageCharacters::RegisterTemplates();
    Garage::CarDummyTemplates::Register();
}

}  // namespace MenuScene

std::shared_ptr<Halcyra::UI::UISetup> MenuUISetup() {
    // Each call makes a new set-up, so the screens one scene adds to its list do not show up in
    // another's.
    auto setup = std::make_shared<Halcyra::UI::UISetup>();
    setup->screens = MenuScene::ScreenNames();
    return setup;
}

void BuildMenuScene(Engine::Scene&) {
    Engine::Ref<Engine::SceneObject> starterObject = Engine::SceneObject::Create("Starter");
    auto setup = MenuUISetup();
    // Made before the developer tools are added, as they are given a pointer to it.
    auto factory = MakeSpawnFactory();
    AddUISetup(*starterObject, setup);
    AddMenuGarageWrappers(*starterObject);
    // The set-up is read when the scene wakes, so the tools' screens still join its list here.
    AddDeveloperTools(*starterObject, *setup, factory.get());

    auto library = MakeSpritesLibrary();
    Engine::Assets::Add(factory);
    Engine::Assets::Add(library);
    // Comes after the set-up and the garage wrappers, so they are already on the object when the
    // starter joins it.
    auto* starter = starterObject->AddComponent<Starters::MenuStarter>();
    starter->SetModules(Halcyra::Starters::Starter::Modules{factory, library});
    // The showroom's drivable cars, made when a car is shown.
    auto loadable = std::make_shared<Halcyra::FactorySpawnLoadable>();
    loadable->Nodes = CarTemplates::LoadableNodes();
    Engine::Assets::Add(loadable);
    starter->SetLoadableModules(Halcyra::Starters::Starter::Modules{loadable});

    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}

bool MenuReady() {
    const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    // There may be no active scene, so the pointer is checked before the build index is read.
    if (active == nullptr || active->BuildIndex() != static_cast<int>(Loading::ScenesId::Menu)) return false;
    // One showing screen is enough to say no; when none is found, the menu counts as ready.
    for (const auto* screen : Engine::Find::AllOfType<Loading::LoadingScreen>())
        if (screen->IsShowing()) return false;
    return true;
}

}  // namespace Boltwick::Game
