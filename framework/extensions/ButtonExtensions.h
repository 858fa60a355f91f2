#pragma once
// Wiring a button's click in one call.
#include <functional>

namespace Engine {
class Button;
}

namespace Extensions {

class ButtonExtensions {
public:
    // Removes every run-time listener of the button's click, then adds one that calls action
    // (when set) on each click. Listeners wired by builders stay. A null button does nothing.
    static void SetOnClick(Engine::Button* button, std::function<void()> action);
};

}  // namespace Extensions
