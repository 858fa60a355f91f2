#pragma once
// The layer of panels: any number shown at once, each placed under the sub-layer of its priority.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ui_framework/layers/Layer.h"

namespace Halcyra::UI {

struct PriorityPanelsLayer {
    PanelPriority Priority = PanelPriority::None;
    // Panels of that priority are placed under it.
    Engine::Ref<Engine::Transform> Parent;
};

class PanelsLayer : public Layer<uint16_t, IPanel> {
public:
    using Layer<uint16_t, IPanel>::Show;
    using Layer<uint16_t, IPanel>::HIde;

    PanelsLayer() = default;
    PanelsLayer(const PanelsLayer& other) : Layer<uint16_t, IPanel>(other), priorityLayers(other.priorityLayers) {}

    // Editor-set.
    std::vector<PriorityPanelsLayer> priorityLayers;

    // Only a showing panel is hidden.
    void HIde(IPanel* panel, bool animate) override;

protected:
    // Under the first sub-layer of the panel's own priority, or this layer when none matches.
    void RegisterProcess(uint16_t id, IPanel* panel) override;
};

}  // namespace Halcyra::UI
