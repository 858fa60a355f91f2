/*
 * Keeps popup objects under one transform and switches their shared backdrop by activating its
 * object. Register fills the list that RefreshBlackScreen scans, while the direct show and hide
 * calls ignore that list.
 */
#include "ui_framework/layers/PopupsLayer.h"

#include "engine/core/Transform.h"

namespace Halcyra::UI {

void PopupsLayer::ShowBlackScreen(bool animate) {
    (void)animate;
    if (auto* image = blackScreen.Get()) image->gameObject()->SetActive(true);
}

void PopupsLayer::HideBlackScreen(bool animate) {
    (void)animate;
    if (auto* image = blackScreen.Get()) image->gameObject()->SetActive(false);
}

bool PopupsLayer::IsBlackScreenShown() const {
    auto* image = blackScreen.Get();
    return image != nullptr && image->gameObject()->ActiveSelf();
}

void PopupsLayer::Register(IScreen<>* screen) {
    auto* component = dynamic_cast<Engine::Component*>(screen);
    if (!Engine::IsAlive(component) || component->gameObject() == nullptr) return;
    component->transform()->SetParent(transform(), false);
    // Stored as a handle that RefreshBlackScreen tests before use, so a popup whose object is gone
    // counts as not shown.
    containedScreens.emplace_back(component->gameObject());
}

void PopupsLayer::RefreshBlackScreen() {
    for (auto& screen : containedScreens)
        if (auto* obj = screen.Get(); obj && obj->ActiveSelf()) {
            ShowBlackScreen(true);
            return;
        }
    HideBlackScreen(true);
}

}  // namespace Halcyra::UI
