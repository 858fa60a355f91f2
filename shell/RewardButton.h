#pragma once
// Makes the button on its own object follow DataAds.IsRewardReady: interactable exactly while a
// rewarded video can be shown. It follows while enabled, and only when the scene's Core has a
// DataAds; otherwise the button is left as it is. It has no click action: the screen that holds
// it sends ShowRewardAdsEvent.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Selectable.h"

namespace Boltwick::Ads::UI {

class RewardButton : public Engine::Component {
public:
    RewardButton() = default;
    // A copy takes the button of its own object when it wakes and starts without subscriptions.
    RewardButton(const RewardButton& other) : Engine::Component(other) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Button> _button;
    Engine::CompositeDisposable _disposable;
};

}  // namespace Boltwick::Ads::UI
