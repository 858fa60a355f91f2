#pragma once
// Every pooled object of the framework: data components, entities, timers, effects, sounds.

namespace Halcyra {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // The object is taken into use (which pools call it is up to each pool).
    virtual void OnCreate() = 0;
    // The object gives itself back to its pool; the caller forgets it afterwards.
    virtual void ReturnToPool() = 0;
};

}  // namespace Halcyra
