#pragma once
// Slides a screen in from (or out to) one edge of the screen on its anchored position, in
// unscaled time, so a paused game still animates its screens.
#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "ui_framework/screens/ITransition.h"

namespace Engine {
class RectTransform;
}

namespace Halcyra::UI {

class SlideTransition : public ATransition {
public:
    enum class Direction { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    SlideTransition() = default;
    SlideTransition(const SlideTransition&) = default;

    // Editor-set.
    Direction direction = Direction::Left;
    // Not inverted: from outside to the default position (in); inverted: back out.
    bool invert = false;
    float duration = 1.0f;
    float delay = 0.0f;
    Engine::Ease easeType = Engine::Ease::Linear;

    // Remembers the transform; once the UI canvas exists also its default position and the
    // screen's corners in its local coordinates.
    void Init(Engine::Transform* transform) override;
    // Moves the transform given to Init (the argument is not used).
    void Play(Engine::Transform* transform, std::function<void()> callback) override;
    void Cancel() override;

    // Where the rectangle lies just outside the screen edge of the direction.
    Engine::Vector2 EndPosition() const;
    Engine::Vector2 DefaultPosition() const { return _defaultPosition; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Transform> target_;
    Engine::Ref<Engine::RectTransform> rect_;
    Engine::Vector2 _defaultPosition;
    Engine::Vector2 topRightCoord;
    Engine::Vector2 bottomLeftCoord;
};

}  // namespace Halcyra::UI
