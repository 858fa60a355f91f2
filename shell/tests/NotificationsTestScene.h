/*
 * Gives each notification test a small menu scene together with the means to drive and read it.
 * SetUp fills the shared registries (text, language, save data, templates, factory, sprites) but
 * loads nothing, so a test can still choose the starting state. Start then loads the scene from
 * those registries and runs its first frame. From there a test acts through Send and Click and
 * reads back through Toasts, Visible and Sliders. The toasts are caught by a Recorder that is
 * itself one of the scene's systems, so they can be read only after Start.
 */
#pragma once
// A menu scene for the in-game notifications, started as the game starts its scenes: the UI
// manager with the list popup and both panels, the spawn factory with the list's widgets, a sprite
// library with the notices' icons, the menu state, the content-making and level data, the cars,
// the in-game notifications pack, and a recorder of the toasts sent. Texts come from the game's
// own string table, in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "career/model/DataContentMaking.h"
#include "career/model/GameVideo.h"
#include "career/model/LevelData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITextView.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/testing/StarterScene.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "shell/GameVideoRewardWidget.h"
#include "shell/InGameNotificationsPack.h"
#include "shell/InfoNotificationPanel.h"
#include "shell/LocalStorage.h"
#include "shell/Localizator.h"
#include "shell/MenuState.h"
#include "shell/MenuStateSystem.h"
#include "shell/NotificationPanel.h"
#include "shell/NotificationWidget.h"
#include "shell/NotificationsEvents.h"
#include "shell/NotificationsPopup.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UISetup.h"
#include "ui_framework/widgets/ListWidgets.h"

namespace NotificationsTesting {

using Boltwick::AssetLibraries::SpriteAssetsId;
using Halcyra::Core;
using Halcyra::Enums::ObjectsId;

constexpr int kMenuScene = 2;

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shared icon button (67) as the menu lays it out.
inline void BuildButtonIconWidget(Engine::SceneObject& root) {
    Engine::EnsureRectTransform(&root)->SetSizeDelta(Engine::Vector2(80, 80));
    auto* widget = root.AddComponent<Boltwick::UI::Widgets::ButtonIconWidget>();
    widget->icon = root.AddComponent<Engine::Image>();
    widget->button = root.AddComponent<Engine::Button>();
}

// The shared slider with its two labels (69).
inline void BuildSliderInfoWidget(Engine::SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Engine::Vector2(260, 110));
    auto* widget = root.AddComponent<Boltwick::UI::Widgets::SliderInfoWidget>();
    // Makes one label as a child of the widget's root. The lambda captures the pointer `rect` by
    // value, and the label ignores raycasts, so it is no target for the pointer.
    auto text = [rect](const char* name, float y) {
        auto* labelRect = Engine::CreateUIObject(name, rect);
        labelRect->SetAnchoredPosition(Engine::Vector2(0, y));
        labelRect->SetSizeDelta(Engine::Vector2(250, 30));
        auto* label = labelRect->gameObject()->AddComponent<Engine::Text>();
        label->SetRaycastTarget(false);
        return label;
    };
    // The rows sit 38 apart (38, 0, -38) and are 30, 30 and 24 high, so neither label overlaps its
    // neighbour or the slider.
    widget->titleLabel = text("Title", 38);
    widget->valueLabel = text("Value", 0);
    auto* sliderRect = Engine::CreateUIObject("Slider", rect);
    sliderRect->SetAnchoredPosition(Engine::Vector2(0, -38));
    sliderRect->SetSizeDelta(Engine::Vector2(250, 24));
    widget->slider = sliderRect->gameObject()->AddComponent<Engine::Slider>();
}

// Keeps every event of type E the scene's bus delivers.
template <class E>
class Recorder : public Halcyra::Managers::SystemBase, public Halcyra::IListen<E> {
public:
    // The bus is handed this object itself, so the subscription has to end in Deactivate, with the
    // same event type, before the recorder goes away.
    void Activate() override { Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<E>(this); }
    void Deactivate() override { Halcyra::Extensions::EventsExtensions::UnlistenGlobalEvent<E>(this); }
    // The event comes by value and is moved into the list, which keeps the order of arrival and
    // drops nothing, duplicates included.
    void handleCallback(E arguments) override { Events.push_back(std::move(arguments)); }
    std::vector<E> Events;
};

// Holds the registries' contents for one test. A test first changes `factory`, `library` or
// `videos` if it needs to, then calls Start once, and only then uses the helpers that read the
// running scene.
class NotificationsScene : public ::testing::Test {
protected:
    using Videos = std::vector<std::shared_ptr<Boltwick::ContentMaking::IGameVideo>>;

    void SetUp() override {
        Engine::Assets::AddText("loc", ReadFile(std::filesystem::path(BOLTWICK_SOURCE_DIR) / "content" / "loc.xml"));
        Boltwick::Localization::Localizator::SetLanguage(Engine::SystemLanguage::English);
        // The save data is reached through a static accessor and so outlives a fixture. Each test
        // gets a new object here, and TearDown lets it go.
        Boltwick::Save::LocalStorage::GameData() = std::make_shared<Boltwick::Save::GameData>();

        Halcyra::UI::UISetup::RegisterManagerTemplate();
        Boltwick::Notifications::NotificationsPopup::RegisterTemplate();
        Boltwick::Notifications::NotificationPanel::RegisterTemplate();
        Boltwick::Notifications::InfoNotificationPanel::RegisterTemplate();
        Boltwick::Notifications::NotificationWidget::RegisterTemplate();
        Boltwick::Notifications::GameVideoRewardWidget::RegisterTemplate();
        // The two shared widgets get their templates here, from the builders above. This has to
        // come before the factory's nodes, which look the templates up by these names.
        Engine::Templates::Register("ButtonIconWidget", BuildButtonIconWidget);
        Engine::Templates::Register("SliderInfoWidget", BuildSliderInfoWidget);

        factory = std::make_shared<Halcyra::FactorySpawn>();
        Engine::Assets::Add(factory);
        factory->Nodes = {{"", ObjectsId::NotificationWidget, Engine::Templates::Get("NotificationWidget"), 2},
                          {"", ObjectsId::ButtonIconWidget, Engine::Templates::Get("ButtonIconWidget"), 2},
                          {"", ObjectsId::GameVideoRewardWidget, Engine::Templates::Get("GameVideoRewardWidget"), 1},
                          {"", ObjectsId::SliderInfoWidget, Engine::Templates::Get("SliderInfoWidget"), 2}};
        library = std::make_shared<Boltwick::AssetLibraries::SpritesLibraryWrapper>();
        Engine::Assets::Add(library);
        for (SpriteAssetsId id : {SpriteAssetsId::CrossIcon, SpriteAssetsId::CrossCircleIcon,
                                  SpriteAssetsId::DoneCircleIcon, SpriteAssetsId::VideoPublishedNotifyIcon,
                                  SpriteAssetsId::VideoShootingDoneNotifyIcon, SpriteAssetsId::VideoShootingNotifyIcon}) {
            // The local pointer ends with each pass. The sprite is therefore added to the assets
            // before the library gets a reference made from the raw pointer.
            auto sprite = Engine::Sprite::Create(IconName(id), Engine::Vector2(64, 64));
            Engine::Assets::Add(sprite);
            library->Nodes.push_back({"", id, Engine::Ref<Engine::Sprite>(sprite.get())});
        }
        // Ids start at 1 while the vector starts at 0, so `videos[0]` is "game_video_1" with 60
        // and 45, and `videos[5]` is "game_video_6" with 360 and 270. None of them has conditions.
        for (int id = 1; id <= 6; ++id)
            videos.push_back(std::make_shared<Boltwick::ContentMaking::GameVideo>(
                id, "game_video_" + std::to_string(id), 60.0f * id, 45.0f * id, 0, 0, 200, 20, "",
                Boltwick::ContentMaking::IGameVideo::ConditionList{}));
    }
    void TearDown() override { Boltwick::Save::LocalStorage::GameData().reset(); }

    // The icon sprites are named after their ids.
    static std::string IconName(SpriteAssetsId id) { return "icon " + std::to_string(static_cast<int>(id)); }

    // Loads the menu scene (its objects awake, the Core filled); `fill` sets the content-making
    // state the scene starts with, and the first frame then starts the scene.
    void Start(const std::function<void(Boltwick::ContentMaking::DataContentMaking&)>& fill = {}) {
        FrameworkTesting::StarterScene scene;
        // Captures the fixture to reach `videos`, so the list must be complete before Start is
        // called.
        scene.Data = [this](Core& core) {
            auto setup = std::make_shared<Halcyra::UI::UISetup>();
            setup->screens = {"NotificationsPopup", "NotificationPanel", "InfoNotificationPanel"};
            core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
            core.Add<Boltwick::UI::DataUIManager>();
            core.Add<Boltwick::Menu::DataMenuState>();
            // The list holds shared pointers, so the scene works on the same video objects that a
            // test reaches through `videos`.
            core.Add<Boltwick::ContentMaking::DataContentMaking>()->All = videos;
            core.Add<Boltwick::Career::DataLevel>();
            core.Add<Boltwick::Garage::DataCars>();
            core.Add<Boltwick::Garage::DataCar>();
        };
        scene.ModuleList = Halcyra::Starters::Starter::Modules{factory, library};
        scene.Systems = [](Core& core) {
            core.Add<Boltwick::UI::UIControllerSystem>();
            core.Add<Boltwick::Menu::Systems::MenuStateSystem>();
            core.Add<Boltwick::Notifications::InGameNotificationsPack>();
            // Added as a system like the others, which is how Toasts can find it through the Core.
            core.Add<Recorder<Boltwick::Notifications::ShowInfoNotificationEvent>>();
        };
        scene.Register(kMenuScene);
        FrameworkTesting::LoadStarterScene(kMenuScene);
        // Runs after loading, when the data exists in the Core, and before the first frame, so the
        // systems start with the state already filled in. An empty function, the default, is
        // skipped.
        if (fill) fill(*Core::Get<Boltwick::ContentMaking::DataContentMaking>());
        loop.Step();
    }

    // The toasts sent so far.
    static std::vector<Boltwick::Notifications::ShowInfoNotificationEvent>& Toasts() {
        // A reference to the live list: it grows as more toasts are sent, and a test may clear it
        // between steps.
        return Core::Get<Recorder<Boltwick::Notifications::ShowInfoNotificationEvent>>()->Events;
    }

    // The texts a player sees, in draw order, joined by " | ".
    static std::string Visible() {
        std::string out;
        for (const auto& entry : Engine::UITextView::Entries()) {
            // Canvas entries and empty texts are left out before the separator is added, so "A",
            // "" and "B" give "A | B" with no doubled or trailing bar.
            if (entry.Kind == "canvas" || entry.Text.empty()) continue;
            if (!out.empty()) out += " | ";
            out += entry.Text;
        }
        return out;
    }
    // The state words of every slider on show, in draw order ("value=0.25 enabled").
    static std::vector<std::string> Sliders() {
        std::vector<std::string> out;
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Kind == "slider") out.push_back(entry.State);
        return out;
    }
    static void Click(const std::string& path) {
        // A failed click is reported with its reason but does not stop the test. No frame is run
        // here, so the caller steps the loop when the effect needs one.
        std::string reason;
        EXPECT_TRUE(Engine::PointerInput::ClickPath(path, &reason)) << path << ": " << reason;
    }
    template <class E>
    static void Send(E event) {
        // Sent with no sender, and the event is moved into the call.
        Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, std::move(event));
    }

    // Members are destroyed in reverse order, so the loop goes before the data folder, and the log
    // capture, declared first, goes last.
    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Halcyra::FactorySpawn> factory;
    std::shared_ptr<Boltwick::AssetLibraries::SpritesLibraryWrapper> library;
    Videos videos;
};

}  // namespace NotificationsTesting
