#pragma once
// The layer of windows and popups: one current window at a time, a history for going back, a
// queue of popups waiting behind the current popup, and the popups layer's black screen.
//
// Beyond the plain rules: hiding every window leaves none visible (the window under a popup is
// not brought back), and the black screen stays up while a popup is the current, shown window.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "ui_framework/layers/Layer.h"
#include "ui_framework/layers/PopupsLayer.h"
#include "ui_framework/screens/Notification.h"

namespace Halcyra::UI {

struct WindowEntry {
    Engine::Ref<IWindow> Window;
    // May be null.
    std::shared_ptr<IWindowSettings> Settings;
    void Show(bool animate) const;
};

class WindowsLayer : public Layer<uint16_t, IWindow> {
public:
    using Layer<uint16_t, IWindow>::Show;
    using Layer<uint16_t, IWindow>::HIde;

    WindowsLayer();
    WindowsLayer(const WindowsLayer& other);

    // Raised each time a window transition starts / when the last running one ends.
    Notification<> OnBlockScreen;
    Notification<> OnUnblockScreen;
    // Editor-set.
    Engine::Ref<PopupsLayer> popupsLayer;

    // Most recent on top (the back).
    const std::vector<WindowEntry>& History() const { return _history; }
    const std::deque<WindowEntry>& Queue() const { return _queue; }
    bool TransitionsInProgress() const { return !_transitions.empty(); }

    void Show(IWindow* window, std::shared_ptr<IScreenSettings> settings) override;
    void HIde(IWindow* window, bool animate) override;
    void HideAll(bool animate) override;

protected:
    void Awake() override;
    void RegisterProcess(uint16_t id, IWindow* window) override;
    void UnregisterProcess(uint16_t id, IWindow* window) override;

private:
    bool ShouldEnqueue(IWindow* window) const;
    void ShowProcess(WindowEntry entry, bool animate);
    void ShowNext();
    void ShowPrevious(bool animate);
    void AddTransition(IWindow* window);
    void RemoveTransition(IWindow* window);
    void OnScreenEnterAnimationFinished(IWindow* window);
    void OnScreenExitAnimationFinished(IWindow* window);
    // Hides the window through its exit transition and remembers that it is on its way out.
    void HideWindow(IWindow* window);
    bool IsExiting(const IWindow* window) const;
    void ForgetExiting(const IWindow* window);
    // A popup is current and on screen: the black screen must stay behind it.
    bool PopupShown() const;
    void HideBlackScreenUnlessPopupShown();

    std::vector<WindowEntry> _history;
    std::deque<WindowEntry> _queue;
    std::vector<const void*> _transitions;
    std::vector<const void*> _exiting;
};

}  // namespace Halcyra::UI
