#pragma once
// A scene as a starter sets it up for screens: a Core with its update manager and global bus,
// the UI data components and the controller, built from the templates registered below. Test
// screens show a title text, so the engine's text view shows what a player would see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/UI.h"
#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/ManagerEvents.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "ui_framework/glue/UICanvasBarsInitSystem.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/layers/UIManager.h"
#include "ui_framework/layers/UISetup.h"
#include "ui_framework/screens/Panel.h"
#include "ui_framework/screens/SlideTransition.h"
#include "ui_framework/screens/Window.h"
#include "ui_framework/widgets/ConfirmPopup.h"

namespace UITesting {

using namespace Halcyra::UI;
using ::UI::UIIDs;

class TestWindowSettings : public WindowSettings {
public:
    TestWindowSettings() = default;
    explicit TestWindowSettings(std::string title, WindowPriority priority = WindowPriority::Foreground,
                                bool dontHide = false, bool popup = false)
        : WindowSettings(dontHide, priority, popup), Title(std::move(title)) {}
    std::string Title;
};

// The settings of the queued popup carry the Enqueue priority from the start.
class QueuedPopupSettings : public TestWindowSettings {
public:
    QueuedPopupSettings() : TestWindowSettings("", WindowPriority::Enqueue, false, true) {}
    explicit QueuedPopupSettings(std::string title)
        : TestWindowSettings(std::move(title), WindowPriority::Enqueue, false, true) {}
};

template <class S>
class TestWindowOf : public Window<S> {
public:
    uint16_t id = 0;
    // A popup class answers the flag itself.
    bool popup = false;
    Engine::Ref<Engine::Text> title;
    int setups = 0;

    uint16_t Id() const override { return id; }
    bool IsPopup() const override { return popup || Window<S>::IsPopup(); }
    void Setup(std::shared_ptr<S> s) override {
        Window<S>::Setup(s);
        ++setups;
        if (!s->Title.empty())
            if (auto* t = title.Get()) t->SetText(s->Title);
    }
};
using TestWindow = TestWindowOf<TestWindowSettings>;

// A popup whose priority is the one its settings carry.
class QueuedPopup : public TestWindowOf<QueuedPopupSettings> {
public:
    WindowPriority Priority() const override {
        auto s = Settings();
        return s ? s->Priority() : WindowPriority::Foreground;
    }
};

class TestPanel : public Panel::Panel<> {
public:
    uint16_t id = 0;
    // A panel class with a fixed priority answers it itself.
    bool fixedPriority = false;
    PanelPriority priority = PanelPriority::None;

    uint16_t Id() const override { return id; }
    PanelPriority Priority() const override { return fixedPriority ? priority : Panel::Priority(); }
};

// A screen template: an 800 x 600 rectangle with a "Title" text; optional slide transitions of
// half a second in and out.
template <class W>
W* BuildScreen(Engine::SceneObject& root, UIIDs id, const std::string& title, bool slide) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Engine::Vector2(800, 600));
    auto* screen = root.AddComponent<W>();
    screen->id = ::UI::ScreenId(id);
    auto* titleRect = Engine::CreateUIObject("Title", rect);
    titleRect->SetSizeDelta(Engine::Vector2(600, 100));
    auto* text = titleRect->gameObject()->AddComponent<Engine::Text>();
    text->SetText(title);
    if constexpr (requires { screen->title; }) screen->title = text;
    if (slide) {
        auto* in = root.AddComponent<SlideTransition>();
        in->duration = 0.5f;
        auto* out = root.AddComponent<SlideTransition>();
        out->duration = 0.5f;
        out->invert = true;
        screen->enterTransition = in;
        screen->exitTransition = out;
    }
    return screen;
}

class UIScene : public ::testing::Test {
protected:
    static constexpr int kSettle = 40;  // frames: longer than every transition

    void SetUp() override {
        Engine::Templates::Register(UISetup::kManagerTemplate, [](Engine::SceneObject& root) {
            UISetup::BuildManagerTemplate(root);
            // The backdrop carries a text, so the text view shows when the screen is dimmed.
            auto* popups = root.GetComponentInChildren<PopupsLayer>(true);
            auto* dim = Engine::CreateUIObject("Dim", popups->BlackScreen()->transform());
            dim->SetSizeDelta(Engine::Vector2(200, 50));
            dim->gameObject()->AddComponent<Engine::Text>()->SetText("dim");
            // No sub-layer for Master panels: they go straight under the panels layer.
            root.GetComponentInChildren<PanelsLayer>(true)->priorityLayers.pop_back();
        });
        WindowTemplate("GarageWindow", UIIDs::GarageWindow, "Garage", true);
        WindowTemplate("ShopWindow", UIIDs::ShopWindow, "Shop", true);
        WindowTemplate("ProfileWindow", UIIDs::ProfileWindow, "Profile", false);
        WindowTemplate("OfflinePopup", UIIDs::OfflinePopup, "Offline", true, true);
        WindowTemplate("AnotherSessionPopup", UIIDs::AnotherSessionPopup, "AnotherSession", false, true);
        Engine::Templates::Register("DownPopup", [](Engine::SceneObject& root) {
            BuildScreen<QueuedPopup>(root, UIIDs::DownPopup, "Down", true)->popup = true;
        });
        PanelTemplate("UserCurrencyPanel", UIIDs::UserCurrencyPanel, "Money", PanelPriority::Bars);
        PanelTemplate("NotificationPanel", UIIDs::NotificationPanel, "News", PanelPriority::Important);
        PanelTemplate("ItemsPanel", UIIDs::ItemsPanel, "Items", PanelPriority::Master);
        Engine::Templates::Register("InfoNotificationPanel", [](Engine::SceneObject& root) {
            BuildScreen<TestPanel>(root, UIIDs::InfoNotificationPanel, "Info", false);
        });
        ::UI::Panels::ConfirmPopup::RegisterTemplate();

        auto setup = std::make_shared<UISetup>();
        setup->screens = {"GarageWindow", "ShopWindow",        "ProfileWindow",     "OfflinePopup",
                          "AnotherSessionPopup", "DownPopup",  "UserCurrencyPanel", "NotificationPanel",
                          "ItemsPanel",   "InfoNotificationPanel", "ConfirmPanel"};
        core = Halcyra::Core::Create();
        core->Add<Framework::Managers::ManagerUpdate>();
        core->Add<Halcyra::Managers::ManagerEvents>();
        core->Add<Boltwick::UI::DataUISetup>()->Value = setup;
        core->Add<Boltwick::UI::DataUIManager>();
        core->Add<Boltwick::UI::DataBarsCanvas>();
        core->Add<Boltwick::UI::UIControllerSystem>();
    }

    static void WindowTemplate(const std::string& name, UIIDs id, const std::string& title, bool slide, bool popup = false) {
        Engine::Templates::Register(name, [=](Engine::SceneObject& root) {
            BuildScreen<TestWindow>(root, id, title, slide)->popup = popup;
        });
    }
    static void PanelTemplate(const std::string& name, UIIDs id, const std::string& title, PanelPriority priority) {
        Engine::Templates::Register(name, [=](Engine::SceneObject& root) {
            auto* panel = BuildScreen<TestPanel>(root, id, title, false);
            panel->fixedPriority = true;
            panel->priority = priority;
        });
    }

    UIManager* Manager() const {
        auto* data = Halcyra::Core::Get<Boltwick::UI::DataUIManager>();
        return data ? dynamic_cast<UIManager*>(data->Value.Get()) : nullptr;
    }
    WindowsLayer* Windows() const { return Manager()->windowsLayer.Get(); }

    // The texts a player sees, in draw order, joined by " | ".
    static std::string Visible() {
        std::string out;
        for (const auto& e : Engine::UITextView::Entries()) {
            if (e.Kind == "canvas" || e.Text.empty()) continue;
            if (!out.empty()) out += " | ";
            out += e.Text;
        }
        return out;
    }
    // The path of the shown entry with this text; empty when none.
    static std::string PathOf(const std::string& text) {
        for (const auto& e : Engine::UITextView::Entries())
            if (e.Text == text) return e.Path;
        return {};
    }

    template <class E>
    static void Send(E e) {
        Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, std::move(e));
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    std::shared_ptr<Halcyra::Core> core;
};

}  // namespace UITesting
