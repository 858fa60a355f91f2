#pragma once
// Plays several transitions at once and reports the end when the last of them has ended.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "ui_framework/screens/ITransition.h"

namespace Halcyra::UI {

class MultiTransition : public ATransition {
public:
    MultiTransition() = default;
    MultiTransition(const MultiTransition&) = default;

    // Editor-set; each child moves its own transform.
    std::vector<Engine::Ref<ATransition>> transitions;

    void Init(Engine::Transform* transform) override;
    // With no children the callback runs at once.
    void Play(Engine::Transform* transform, std::function<void()> callback) override;
    void Cancel() override;

private:
    void TransitionDone();

    int32_t _activeTransitions = 0;
    std::function<void()> _callback;
};

}  // namespace Halcyra::UI
