#pragma once
// The menu's profile and settings windows as a player meets them: the game booted as the binary
// boots it against the real backend (LoginTestSupport.h), and the menu stood in for by a scene
// with the account screens, a currency bar, both windows, the display name and its system.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITextView.h"
#include "game/scenes/ProfileScreens.h"
#include "racing/model/ControllsType.h"
#include "shell/DataNickname.h"
#include "shell/MenuState.h"
#include "shell/UsernameSystem.h"
#include "shell/tests/LoginTestSupport.h"

namespace ProfileTesting {

constexpr const char* kProfile = "UICanvas/Popups/ProfileWindow/";
constexpr const char* kSettings = "UICanvas/Popups/SettingsWindow/";

inline std::string In(const char* window, const std::string& child) {
    return window + child;
}

class MenuWindows : public LoginTesting::BootedGame {
protected:
    void SetUp() override {
        Boot();
        Boltwick::Game::ProfileScreens::RegisterTemplates();
        StandInProfileMenu();
        ASSERT_TRUE(WaitForMenu()) << ::testing::PrintToString(Lines());
        anonymousToken = StoredToken();
        ASSERT_FALSE(anonymousToken.empty());
    }

    void StandInProfileMenu() {
        Engine::Templates::Register("CurrencyBar", LoginTesting::BuildCurrencyBar);
        FrameworkTesting::StarterScene menu;
        menu.Name = "Menu";
        menu.Data = [](Halcyra::Core& core) {
            core.Add<Boltwick::UI::DataUIManager>();
            core.Add<Boltwick::Profile::DataNickname>();
            core.Add<Boltwick::Menu::DataMenuState>();
            core.Add<Boltwick::Game::DataControllsType>();
        };
        menu.Systems = [](Halcyra::Core& core) {
            core.Add<Boltwick::Save::Systems::SaveLoadSystem>();
            core.Add<Boltwick::Backend::State2EventSystem>();
            core.Add<Boltwick::UI::UIControllerSystem>();
            core.Add<Boltwick::Backend::Systems::UIPopupController>();
            core.Add<Boltwick::Backend::Systems::LogoutSystem>();
            core.Add<Boltwick::Backend::Systems::SuspendSystem>();
            core.Add<Boltwick::Profile::Systems::UsernameSystem>();
            ::UI::Extensions::UIExtensions::ShowScreen(nullptr, ::UI::UIIDs::UserCurrencyPanel);
        };
        menu.Build = [](Engine::SceneObject& starter) {
            auto setup = Boltwick::Game::AccountUISetup();
            setup->screens.push_back("CurrencyBar");
            for (const auto& name : Boltwick::Game::ProfileScreens::TemplateNames()) setup->screens.push_back(name);
            Boltwick::Game::AddUISetup(starter, setup);
            Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        };
        menu.Register(LoginTesting::kMenu);
    }

    void Click(const std::string& path) {
        std::string reason;
        ASSERT_TRUE(Engine::PointerInput::ClickPath(path, &reason)) << path << ": " << reason << "\n"
                                                                    << Engine::UITextView::Describe();
        loop.Step();
    }
    // Taps the field, empties it with backspaces and types; "\n" at the end ends the edit.
    void Retype(const std::string& path, const std::string& text) {
        Click(path);
        auto* field = Engine::PointerInput::FindByPath(path)->GetComponent<Engine::InputField>();
        Engine::Input::TypeText(std::string(field->GetText().size(), '\b') + text);
        loop.Step();
    }
    static Engine::InputField* Field(const std::string& path) {
        auto* object = Engine::PointerInput::FindByPath(path);
        return object ? object->GetComponent<Engine::InputField>() : nullptr;
    }
    // The text shown at this path ("" when nothing is shown there).
    static std::string TextAt(const std::string& path) {
        for (const auto& e : Engine::UITextView::Entries())
            if (e.Path == path) return e.Text;
        return {};
    }
    static Boltwick::Profile::DataNickname* Nickname() {
        return Halcyra::Core::Get<Boltwick::Profile::DataNickname>();
    }
    std::string BackendUrl() const { return Upstream() + "/"; }
};

}  // namespace ProfileTesting
