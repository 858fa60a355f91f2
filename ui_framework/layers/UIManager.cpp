/*
 * Routes requests by screen id through one flat list of id and layer pairs. Register picks the
 * layer from the screen's interface and adds the pair; Show and Hide look the layer up again on
 * each call, and Unregister drops the pair. The layers do the actual showing and hiding.
 */
#include "ui_framework/layers/UIManager.h"

#include <algorithm>

namespace Halcyra::UI {

namespace {

// Screens register with the manager's own two layers: those need no cast.
template <class L>
L* KnownLayer(const UIManager& manager, Engine::Component* c) {
    if (c == nullptr) return nullptr;
    if (WindowsLayer* w = manager.windowsLayer.Get(); w != nullptr && c == w) return w;
    if (PanelsLayer* p = manager.panelsLayer.Get(); p != nullptr && c == p) return p;
    return dynamic_cast<L*>(c);
}

}  // namespace

ILayer<uint16_t>* UIManager::LayerOf(uint16_t id) const {
    for (auto& e : _screens)
        if (e.first == id) return KnownLayer<ILayer<uint16_t>>(*this, e.second.Get());
    return nullptr;
}

bool UIManager::Holds(uint16_t id) const {
    return std::any_of(_screens.begin(), _screens.end(), [id](auto& e) { return e.first == id; });
}

void UIManager::Show(uint16_t id, std::shared_ptr<IScreenSettings> settings) {
    if (auto* layer = LayerOf(id)) layer->Show(id, std::move(settings));
}

void UIManager::Hide(uint16_t id) {
    if (auto* layer = LayerOf(id)) layer->HIde(id);
}

void UIManager::HideAll(bool animate) {
    (void)animate;
    // Iterates over a copy, so a change to _screens during a hide cannot invalidate the loop. A
    // layer comes up once per screen it holds; on the repeats WindowsLayer skips windows that are
    // disabled or already leaving.
    auto entries = _screens;
    for (auto& e : entries)
        if (auto* layer = KnownLayer<ILayer<>>(*this, e.second.Get())) layer->HideAll(true);
}

void UIManager::Register(uint16_t id, IScreen<uint16_t>* screen) {
    if (screen == nullptr) return;
    Engine::Component* layer = nullptr;
    if (auto* window = dynamic_cast<IWindow*>(screen)) {
        if (auto* l = windowsLayer.Get()) {
            l->Register(id, window);
            layer = l;
        }
    } else if (auto* panel = dynamic_cast<IPanel*>(screen)) {
        if (auto* l = panelsLayer.Get()) {
            l->Register(id, panel);
            layer = l;
        }
    } else {
        return;
    }
    // Keeps one entry per id, so LayerOf can stop at the first match. When the layer handle is
    // empty, the screen is neither initialized nor recorded.
    if (layer == nullptr || Holds(id)) return;
    screen->Initialize();
    _screens.emplace_back(id, Engine::Ref<Engine::Component>(layer));
}

void UIManager::Unregister(uint16_t id, IScreen<uint16_t>* screen) {
    if (auto* window = dynamic_cast<IWindow*>(screen)) {
        if (auto* l = windowsLayer.Get()) l->Unregister(id, window);
    } else if (auto* panel = dynamic_cast<IPanel*>(screen)) {
        if (auto* l = panelsLayer.Get()) l->Unregister(id, panel);
    }
    // Runs for a null screen too: both casts then give null, so the entry goes without the layer
    // being told.
    _screens.erase(std::remove_if(_screens.begin(), _screens.end(), [id](auto& e) { return e.first == id; }),
                   _screens.end());
}

void UIManager::Back() {
    AUIManager<uint16_t>::Back();
    auto* layer = windowsLayer.Get();
    // The last window stays open. With a window and a popup over it the size is 2: HIde pops the
    // popup and, if nothing is queued, shows the window again, leaving a size of 1.
    if (layer != nullptr && layer->History().size() > 1) layer->HIde(layer->Current(), true);
}

}  // namespace Halcyra::UI
