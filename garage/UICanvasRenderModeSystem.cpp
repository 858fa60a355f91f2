/*
 * Each mode change sets the canvas's render mode at once and queues a delayed off-and-on toggle of
 * that same canvas. The system hears mode changes from Activate until Deactivate.
 */
#include "garage/UICanvasRenderModeSystem.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "ui_framework/layers/AUIManager.h"

namespace Boltwick::UI {

using Halcyra::Extensions::EventsExtensions;

void UICanvasRenderModeSystem::Activate() { EventsExtensions::ListenGlobalEvent<Garage::ChangeGarageModeEvent>(this); }

void UICanvasRenderModeSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Garage::ChangeGarageModeEvent>(this);
}

void UICanvasRenderModeSystem::handleCallback(Garage::ChangeGarageModeEvent event) {
    Engine::Canvas* canvas = Halcyra::UI::AUIManagerBase::UICanvas();
    if (canvas == nullptr) return;
    canvas->SetRenderMode(event.GarageMode == Garage::GarageMode::Walk ? Engine::RenderMode::ScreenSpaceOverlay
                                                                      : Engine::RenderMode::ScreenSpaceCamera);
    // The canvas may be gone when the delay ends, so the action captures a Ref and asks it again
    // instead of trusting the raw pointer. It uses no member of the system, only this handle.
    Engine::Ref<Engine::Canvas> kept(canvas);
    Halcyra::Extensions::FrameworkExtensions::DoActionWithDelay(
        this,
        [kept] {
            Engine::Canvas* live = kept.Get();
            if (live == nullptr) return;
            live->SetEnabled(false);
            live->SetEnabled(true);
            live->SetSortingOrder(live->SortingOrder());
        },
        kRefreshDelay);
}

}  // namespace Boltwick::UI
