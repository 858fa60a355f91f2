/*
 * Narrows two steps of the base layer: hiding depends on the panel's own state, and registration
 * ends by reparenting the panel.
 */
#include "ui_framework/layers/PanelsLayer.h"

namespace Halcyra::UI {

void PanelsLayer::HIde(IPanel* panel, bool animate) {
    if (panel != nullptr && panel->IsShowing()) Layer<uint16_t, IPanel>::HIde(panel, animate);
}

void PanelsLayer::RegisterProcess(uint16_t id, IPanel* panel) {
    Layer<uint16_t, IPanel>::RegisterProcess(id, panel);
    Engine::Transform* parent = transform();
    for (auto& layer : priorityLayers)
        if (layer.Priority == panel->Priority()) {
            // A matching entry with an empty Parent still ends the search, leaving this layer as
            // the parent.
            if (auto* p = layer.Parent.Get()) parent = p;
            break;
        }
    if (auto* c = ScreenComponent(panel)) c->transform()->SetParent(parent, false);
}

}  // namespace Halcyra::UI
