#pragma once
// Listener interfaces. IListen<> is the marker every listener list holds; IListen<T> hears events
// of type T. A class that hears several types implements IListen<T> once per type; the marker is
// a virtual base, so it has one IListen<> whatever it hears.

namespace Halcyra {

template <class T = void>
class IListen;

template <>
class IListen<void> {
public:
    virtual ~IListen() = default;
};

template <class T>
class IListen : public virtual IListen<> {
public:
    // Gets its own copy of the event, synchronously, during the send.
    virtual void handleCallback(T arguments) = 0;
};

}  // namespace Halcyra
