#pragma once
// The life-cycle interfaces of everything a Core, an update manager or an entity drives.
// An interface that builds on another derives from it virtually, so a class may meet the same
// interface through two bases; a class that does so must derive from it virtually as well.

namespace Halcyra {

// Woken once, when registered in a Core.
class IAwake {
public:
    virtual ~IAwake() = default;
    virtual void OnAwake() = 0;
};

// Started once, at the scene start, in registration order.
class IStart {
public:
    virtual ~IStart() = default;
    virtual void OnStart() = 0;
};

// Activate when registered; Deactivate when disposed (systems listen and unlisten here).
class ISwitchable {
public:
    virtual ~ISwitchable() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

// Ticked by an update manager every frame.
class ITick {
public:
    virtual ~ITick() = default;
    virtual void Tick() = 0;
};

// Ticked by an update manager every fixed physics step.
class ITickFixed {
public:
    virtual ~ITickFixed() = default;
    virtual void FixedTick() = 0;
};

// Ticked by an update manager after every frame's updates.
class ITickLate {
public:
    virtual ~ITickLate() = default;
    virtual void LateTick() = 0;
};

// The disposable interface: a Core disposes what it holds at the scene end.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Halcyra
