#pragma once
// The menu panel of developer builds (screen DebugMenuWindow, 21, among the important panels):
// a day of absence, an interstitial advert (its button usable exactly while one is loaded, where
// the scene knows adverts) and 100 experience. Nothing in the game opens it.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Selectable.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Panel.h"
#include "ui_framework/screens/ScreenSettings.h"

namespace Boltwick::Game::UI::Debugging {

// Keeps the panel among the important ones whoever shows it.
struct DebugMenuPanelSettings : public Halcyra::UI::PanelSettings {
    DebugMenuPanelSettings() : PanelSettings(Halcyra::UI::PanelPriority::Important) {}
};

class DebugMenuPanel : public Halcyra::UI::Panel::Panel<DebugMenuPanelSettings> {
public:
    static constexpr std::int32_t kInactivityDays = 1;
    static constexpr float kExperience = 100.0f;

    DebugMenuPanel() { SetPriority(Halcyra::UI::PanelPriority::Important); }
    DebugMenuPanel(const DebugMenuPanel&) = default;

    // Editor-set; a missing one is skipped.
    Engine::Ref<Engine::Button> inactivityDayButton;
    Engine::Ref<Engine::Button> adsButton;
    Engine::Ref<Engine::Button> addExperienceButton;

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::DebugMenuWindow); }
    // Wires the three buttons, once.
    void Initialize() override;

protected:
    // The ads button follows DataAds.IsReady while the panel shows.
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription _adsReady;
};

}  // namespace Boltwick::Game::UI::Debugging
