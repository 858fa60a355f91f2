#pragma once
// The screen manager: maps each screen id to the layer holding the screen and forwards show and
// hide requests to it. Windows and popups go to the windows layer, panels to the panels layer.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "ui_framework/layers/AUIManager.h"
#include "ui_framework/layers/PanelsLayer.h"
#include "ui_framework/layers/WindowsLayer.h"

namespace Halcyra::UI {

class UIManager : public AUIManager<uint16_t> {
public:
    UIManager() = default;
    // A copy keeps its editor-set layers and holds no screens.
    UIManager(const UIManager& other)
        : AUIManager<uint16_t>(other), windowsLayer(other.windowsLayer), panelsLayer(other.panelsLayer) {}

    // Editor-set.
    Engine::Ref<WindowsLayer> windowsLayer;
    Engine::Ref<PanelsLayer> panelsLayer;

    // An id the manager does not hold does nothing.
    void Show(uint16_t id, std::shared_ptr<IScreenSettings> settings) override;
    template <class T>
    void Show(uint16_t id, const std::shared_ptr<T>& settings) {
        Show(id, std::shared_ptr<IScreenSettings>(settings));
    }
    void Hide(uint16_t id) override;
    // Every layer hides everything it holds, always animated.
    void HideAll(bool animate) override;
    // The layer registration (which hides the screen) comes first; a known id is neither
    // registered again nor initialized.
    void Register(uint16_t id, IScreen<uint16_t>* screen) override;
    void Unregister(uint16_t id, IScreen<uint16_t>* screen) override;
    // Hides the current window when the history holds more than one.
    void Back() override;

    bool Holds(uint16_t id) const;

private:
    ILayer<uint16_t>* LayerOf(uint16_t id) const;

    std::vector<std::pair<uint16_t, Engine::Ref<Engine::Component>>> _screens;
};

}  // namespace Halcyra::UI
