/*
 * Turns three developer buttons into global events and ties one of them to advert readiness. The
 * click handlers are attached in Initialize and stay for the panel's life, while the readiness
 * subscription is taken in OnEnable and dropped in OnDisable.
 */
#include "shell/DebugMenuPanel.h"

#include "career/model/ExperienceData.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/FrameworkEvents.h"
#include "shell/DataAds.h"
#include "shell/SaveEvents.h"

namespace Boltwick::Game::UI::Debugging {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void DebugMenuPanel::Initialize() {
    Panel::Initialize();
    // The handlers capture nothing, so a click does not depend on the panel's state. Attaching
    // them on each enable instead would send the event once more per showing.
    if (auto* button = inactivityDayButton.Get())
        button->OnClick().AddListener(
            [] { EventsExtensions::SendGlobalEvent(nullptr, Save::InactivityDayEvent{kInactivityDays}); });
    if (auto* button = adsButton.Get())
        button->OnClick().AddListener(
            [] { EventsExtensions::SendGlobalEvent(nullptr, Halcyra::ShowInterstitialAdsEvent{}); });
    if (auto* button = addExperienceButton.Get())
        button->OnClick().AddListener(
            [] { EventsExtensions::SendGlobalEvent(nullptr, Career::AddExperienceEvent{kExperience}); });
}

void DebugMenuPanel::OnEnable() {
    Panel::OnEnable();
    auto* ads = Core::Get<Ads::DataAds>();
    if (ads == nullptr || !adsButton) return;
    Engine::Ref<Engine::Component> self(this);
    // The callback checks self before it touches a member, because adsButton belongs to the panel
    // and cannot be read once that is gone.
    _adsReady = ads->IsReady.Subscribe([this, self](const bool& isReady) {
        if (auto* button = self ? adsButton.Get() : nullptr) button->SetInteractable(isReady);
    });
}

void DebugMenuPanel::OnDisable() {
    _adsReady.Dispose();
    _adsReady = {};
    Panel::OnDisable();
}

}  // namespace Boltwick::Game::UI::Debugging
