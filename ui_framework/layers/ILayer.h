#pragma once
// What the manager and the windows and panels layers know of a layer.
#include <memory>

#include "ui_framework/screens/IScreen.h"

namespace Halcyra::UI {

template <class TId = void, class TScreen = void>
class ILayer;

template <>
class ILayer<void, void> {
public:
    virtual ~ILayer() = default;
    virtual void HideAll(bool animate) = 0;
};

template <class TId>
class ILayer<TId, void> : public virtual ILayer<> {
public:
    // An id the layer does not hold does nothing.
    virtual void Show(TId id, std::shared_ptr<IScreenSettings> settings) = 0;
    virtual void HIde(TId id) = 0;
};

template <class TId, class TScreen>
class ILayer : public virtual ILayer<TId> {
public:
    using ILayer<TId>::Show;
    using ILayer<TId>::HIde;
    virtual TScreen* Current() const = 0;
    virtual void Show(TScreen* screen, std::shared_ptr<IScreenSettings> settings) = 0;
    virtual void HIde(TScreen* screen, bool animate) = 0;
    virtual void Register(TId id, TScreen* screen) = 0;
    virtual void Unregister(TId id, TScreen* screen) = 0;
};

}  // namespace Halcyra::UI
