#include "ui_framework/layers/WindowsLayer.h"

#include <algorithm>
#include <utility>

namespace Halcyra::UI {

void WindowEntry::Show(bool animate) const {
    if (IWindow* w = Window.Get()) w->Show(std::shared_ptr<IScreenSettings>(Settings), animate);
}

WindowsLayer::WindowsLayer() {
    OnBlockScreen.Add([] {});
    OnUnblockScreen.Add([] {});
}

WindowsLayer::WindowsLayer(const WindowsLayer& other) : Layer<uint16_t, IWindow>(other), popupsLayer(other.popupsLayer) {
    OnBlockScreen.Add([] {});
    OnUnblockScreen.Add([] {});
}

void WindowsLayer::Awake() {
    Layer<uint16_t, IWindow>::Awake();
    if (auto* popups = popupsLayer.Get()) popups->HideBlackScreen(true);
}

void WindowsLayer::RegisterProcess(uint16_t id, IWindow* window) {
    Layer<uint16_t, IWindow>::RegisterProcess(id, window);
    // Decided at registration: a window that takes the flag from its settings has none yet.
    if (window->IsPopup())
        if (auto* popups = popupsLayer.Get()) popups->Register(window);
    Engine::Ref<Engine::Component> self(this);
    Handles& h = handles[Key(window)];
    // The window raises its own notifications with itself: no cast for that screen.
    const auto asWindow = [window](IScreen<uint16_t>* s) {
        return s == static_cast<IScreen<uint16_t>*>(window) ? window : dynamic_cast<IWindow*>(s);
    };
    h.showFinished = window->OnShowFinished().Add([this, self, asWindow](IScreen<uint16_t>* s) {
        if (auto* w = asWindow(s); self && w) OnScreenEnterAnimationFinished(w);
    });
    h.hideFinished = window->OnHideFinished().Add([this, self, asWindow](IScreen<uint16_t>* s) {
        if (auto* w = asWindow(s); self && w) OnScreenExitAnimationFinished(w);
    });
}

void WindowsLayer::UnregisterProcess(uint16_t id, IWindow* window) {
    if (window != nullptr)
        if (auto it = handles.find(Key(window)); it != handles.end()) {
            window->OnShowFinished().Remove(it->second.showFinished);
            window->OnHideFinished().Remove(it->second.hideFinished);
            it->second.showFinished = it->second.hideFinished = 0;
        }
    Layer<uint16_t, IWindow>::UnregisterProcess(id, window);
}

void WindowsLayer::Show(IWindow* window, std::shared_ptr<IScreenSettings> settings) {
    if (window == nullptr) return;
    // The registered handle when there is one: a new handle to an interface casts.
    Engine::Ref<IWindow> handle;
    for (const auto& e : screens)
        if (e.second.Get() == window) {
            handle = e.second;
            break;
        }
    if (!handle) handle = Engine::Ref<IWindow>(window);
    WindowEntry entry{std::move(handle), std::dynamic_pointer_cast<IWindowSettings>(settings)};
    if (ShouldEnqueue(window))
        _queue.push_back(std::move(entry));
    else
        ShowProcess(std::move(entry), true);
}

bool WindowsLayer::ShouldEnqueue(IWindow* window) const {
    IWindow* cur = Current();
    // The window's own priority: the one its last Setup applied, not the settings being shown.
    return (cur != nullptr || !_queue.empty()) && window->Priority() != WindowPriority::Foreground &&
           cur != nullptr && cur->IsPopup() && window->IsPopup();
}

void WindowsLayer::ShowProcess(WindowEntry entry, bool animate) {
    IWindow* window = entry.Window.Get();
    if (window == nullptr) return;
    IWindow* cur = Current();
    if (window == cur) {
        ForgetExiting(window);
        entry.Show(true);
        return;
    }
    if (cur != nullptr && !cur->DontHideIfNotForeground() && !window->IsPopup()) HideWindow(cur);
    ForgetExiting(window);
    entry.Show(animate);
    _history.push_back(entry);
    // A plain window opened under a popup: the popup stays current.
    if (!window->IsPopup() && cur != nullptr && cur->IsPopup()) return;
    AddTransition(window);
    if (auto* popups = popupsLayer.Get()) {
        if (window->IsPopup())
            popups->ShowBlackScreen(true);
        else
            popups->HideBlackScreen(true);
    }
    current = window;
}

void WindowsLayer::HIde(IWindow* window, bool animate) {
    (void)animate;
    IWindow* cur = Current();
    if (cur == nullptr || window == nullptr) return;
    if (window != cur && cur->IsEnabled()) return;
    if (!_history.empty()) _history.pop_back();
    AddTransition(window);
    HideWindow(window);
    current = nullptr;
    if (!_queue.empty())
        ShowNext();
    else if (window->IsPopup())
        ShowPrevious(false);
    // A popup shown next (queued, or the one under this one) keeps the backdrop.
    if (window->IsPopup()) HideBlackScreenUnlessPopupShown();
}

void WindowsLayer::HideAll(bool animate) {
    (void)animate;
    // Every window on screen goes, the one under a popup and those opened under it included;
    // nothing is brought back, so no window stays visible untracked.
    current = nullptr;
    _history.clear();
    bool hidPopup = false;
    for (auto& e : std::vector<Entry>(screens)) {
        IWindow* w = e.second.Get();
        if (w == nullptr || !w->IsEnabled() || IsExiting(w)) continue;
        hidPopup = hidPopup || w->IsPopup();
        AddTransition(w);
        HideWindow(w);
    }
    if (hidPopup)
        if (auto* popups = popupsLayer.Get()) popups->HideBlackScreen(true);
}

void WindowsLayer::ShowNext() {
    if (_queue.empty()) return;
    WindowEntry entry = std::move(_queue.front());
    _queue.pop_front();
    ShowProcess(std::move(entry), true);
}

void WindowsLayer::ShowPrevious(bool animate) {
    if (_history.empty()) return;
    WindowEntry entry = std::move(_history.back());
    _history.pop_back();
    ShowProcess(std::move(entry), animate);
}

void WindowsLayer::AddTransition(IWindow* window) {
    const void* key = Key(window);
    if (std::find(_transitions.begin(), _transitions.end(), key) == _transitions.end()) _transitions.push_back(key);
    OnBlockScreen.Raise();
}

void WindowsLayer::RemoveTransition(IWindow* window) {
    const void* key = Key(window);
    _transitions.erase(std::remove(_transitions.begin(), _transitions.end(), key), _transitions.end());
    if (_transitions.empty()) OnUnblockScreen.Raise();
}

void WindowsLayer::OnScreenEnterAnimationFinished(IWindow* window) { RemoveTransition(window); }

void WindowsLayer::OnScreenExitAnimationFinished(IWindow* window) {
    RemoveTransition(window);
    // A window that finishes leaving after a popup opened must not take the popup's backdrop.
    // Still marked as leaving here, so a current popup that is the one leaving counts as gone.
    HideBlackScreenUnlessPopupShown();
    ForgetExiting(window);
}

void WindowsLayer::HideWindow(IWindow* window) {
    const void* key = Key(window);
    if (std::find(_exiting.begin(), _exiting.end(), key) == _exiting.end()) _exiting.push_back(key);
    window->Hide(true);
}

bool WindowsLayer::IsExiting(const IWindow* window) const {
    return std::find(_exiting.begin(), _exiting.end(), Key(window)) != _exiting.end();
}

void WindowsLayer::ForgetExiting(const IWindow* window) {
    const void* key = Key(window);
    _exiting.erase(std::remove(_exiting.begin(), _exiting.end(), key), _exiting.end());
}

bool WindowsLayer::PopupShown() const {
    IWindow* cur = Current();
    return cur != nullptr && cur->IsPopup() && cur->IsEnabled() && !IsExiting(cur);
}

void WindowsLayer::HideBlackScreenUnlessPopupShown() {
    if (PopupShown()) return;
    if (auto* popups = popupsLayer.Get()) popups->HideBlackScreen(true);
}

}  // namespace Halcyra::UI
