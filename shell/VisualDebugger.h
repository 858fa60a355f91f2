#pragma once
// A leftover drawing aid: it removes itself as soon as its object wakes, so it never shows.
#include "engine/core/Component.h"

class VisualDebugger : public Engine::Component {
public:
    VisualDebugger() = default;
    VisualDebugger(const VisualDebugger&) = default;

protected:
    void Awake() override;
};
