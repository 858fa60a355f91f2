/*
 * Turns shown windows into interstitial requests through one independent random draw per event,
 * keeping no state between draws.
 */
#include "shell/AdsInvokationUISystem.h"

#include "career/model/GameBalance.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/extensions/FloatExtensions.h"

namespace Boltwick::Ads {

using Halcyra::Extensions::EventsExtensions;
using Halcyra::Extensions::FloatExtensions;

void AdsInvokationUISystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Boltwick::UI::ShowWindowEvent>(this);
}

void AdsInvokationUISystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Boltwick::UI::ShowWindowEvent>(this);
}

// The event's content is not read, so which window was shown does not change the odds.
void AdsInvokationUISystem::handleCallback(Boltwick::UI::ShowWindowEvent) {
    if (FloatExtensions::IsSuccessProbability(Career::GameBalance::UIScreenChangeAdsProbability()))
        EventsExtensions::SendGlobalEvent(this, Halcyra::ShowInterstitialAdsEvent{});
}

}  // namespace Boltwick::Ads
