#pragma once
// The adverts' state in a scene: whether they are switched off, the banner made at the scene
// start, and whether an interstitial or a rewarded video can be shown now.
#include <memory>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/services/Ads.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Ads {

class DataAds final : public Components::DataComponent<DataAds> {
public:
    // Read from the key-value store in the menu scene; race scenes leave it false.
    bool IsDisabled = false;
    // The banner made when the scene started; null when none was made. It still refers to the
    // banner after the banner has been destroyed.
    std::shared_ptr<Engine::Services::BannerView> BannerView;
    // An interstitial is loaded and can be shown.
    Engine::ReactiveProperty<bool> IsReady{false};
    // A rewarded video is loaded and can be shown.
    Engine::ReactiveProperty<bool> IsRewardReady{false};
};

}  // namespace Boltwick::Ads
