/*
 * Ties a button's interactable flag to a reactive value, from OnEnable until OnDisable clears the
 * subscription.
 */
#include "shell/RewardButton.h"

#include "framework/core/Core.h"
#include "shell/DataAds.h"

namespace Boltwick::Ads::UI {

void RewardButton::Awake() {
    _button = GetComponent<Engine::Button>();
}

void RewardButton::OnEnable() {
    auto* data = Halcyra::Core::Get<DataAds>();
    if (data == nullptr) return;
    // The lambda holds the button reference, not this, and checks it at each change.
    _disposable.Add(data->IsRewardReady.Subscribe([button = _button](const bool& ready) {
        if (Engine::Button* b = button.Get()) b->SetInteractable(ready);
    }));
}

void RewardButton::OnDisable() {
    _disposable.Clear();
}

}  // namespace Boltwick::Ads::UI
