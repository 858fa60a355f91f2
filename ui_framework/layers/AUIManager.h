#pragma once
// The screen manager's contract and base component.
//  - IUIManager<TId>: show, hide, hide all, register, unregister screens by id
//  - AUIManagerBase: the UI canvas (the canvas on the newest manager's object, set when it wakes)
//    and the manager's input raycaster, which BlockScreen / UnblockScreen switch
//  - AUIManager<TId>: the abstract manager
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviour.h"
#include "ui_framework/screens/IScreen.h"

namespace Halcyra::UI {

template <class TId>
class IUIManager {
public:
    virtual ~IUIManager() = default;
    virtual void Show(TId id, std::shared_ptr<IScreenSettings> settings) = 0;
    virtual void Hide(TId id) = 0;
    virtual void HideAll(bool animate) = 0;
    virtual void Register(TId id, IScreen<TId>* screen) = 0;
    virtual void Unregister(TId id, IScreen<TId>* screen) = 0;
};

class AUIManagerBase : public Engine::UIBehaviour {
public:
    AUIManagerBase() = default;
    AUIManagerBase(const AUIManagerBase&) = default;

    // The canvas of the manager that woke last in the engine context; null before any or once it
    // is destroyed. Main thread.
    static Engine::Canvas* UICanvas();

    // The input raycaster on the manager's object (may be null).
    Engine::Ref<Engine::GraphicRaycaster> InputRaycaster;

    // Nothing in the base; a manager may bind it to a back button.
    virtual void Back() {}
    // Stops / lets pointer input reach the UI through the manager's raycaster.
    virtual void BlockScreen() {
        if (auto* r = InputRaycaster.Get()) r->SetEnabled(false);
    }
    virtual void UnblockScreen() {
        if (auto* r = InputRaycaster.Get()) r->SetEnabled(true);
    }

protected:
    void Awake() override;
};

template <class TId>
class AUIManager : public AUIManagerBase, public IUIManager<TId> {
public:
    AUIManager() = default;
    AUIManager(const AUIManager&) = default;
};

}  // namespace Halcyra::UI
