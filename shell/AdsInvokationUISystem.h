#pragma once
// Asks for an interstitial now and then as the player moves between screens: every shown window
// draws a chance of GameBalance's UIScreenChangeAdsProbability percent and, on success, sends
// ShowInterstitialAdsEvent without callbacks. AdsNetworkSystem's gates decide the rest.
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "ui_framework/glue/UIEvents.h"

namespace Boltwick::Ads {

class AdsInvokationUISystem : public Halcyra::Managers::SystemBase,
                              public Halcyra::IListen<Boltwick::UI::ShowWindowEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Boltwick::UI::ShowWindowEvent arguments) override;
};

}  // namespace Boltwick::Ads
