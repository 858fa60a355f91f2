#pragma once
// An entity: components by the type named when they were added, component callbacks, its own
// event bus and update manager. Entity (pooled, plain) and the scene-object form implement it.
// Entities are owned by shared_ptr (events carry them so); behaviours refer to theirs by pointer.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Signal.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/IComponentHolder.h"
#include "framework/core/IPoolable.h"
#include "framework/core/LifeCycle.h"
#include "framework/entities/IComponent.h"
#include "framework/events/ManagerEvents.h"

namespace Halcyra::Entities {

class IEntity : public ::Components::IComponentHolder, public virtual IPoolable, public virtual IStart {
public:
    // (entity, component slot id). A raise catches and logs what a handler throws.
    using ComponentCallbacks = Engine::Signal<IEntity*, int32_t>;

    virtual ComponentCallbacks& OnComponentAdded() = 0;
    virtual ComponentCallbacks& OnComponentRemoved() = 0;
    // Part of the interface only: no entity raises it.
    virtual ComponentCallbacks& OnComponentUpdated() = 0;
    virtual int32_t Id() const = 0;
    // The component slots, indexed by each component's Id; empty slots are null.
    virtual const std::vector<IComponent*>& Components() const = 0;

    // The object added under exactly T; null when there is none. Valid while it is in the table.
    template <class T>
    T* Get() const {
        return static_cast<T*>(FindComponent(Extensions::HashCodeTypeTool::GetCachedHashCode<T>()));
    }

    // The entity's own bus (never the global one): listen, unlisten and send events of type T.
    template <class T, class L>
    void ListenEvent(L* listener) {
        EventBus().template Add<T>(listener);
    }
    template <class T, class L>
    void ListenEvent(const std::shared_ptr<L>& listener) {
        EventBus().template Add<T>(listener);
    }
    template <class T, class L>
    void UnlistenEvent(L* listener) {
        EventBus().template Remove<T>(listener);
    }
    template <class T, class L>
    void UnlistenEvent(const std::shared_ptr<L>& listener) {
        EventBus().template Remove<T>(listener);
    }
    template <class T>
    void SendEvent(T arguments) {
        EventBus().template Send<T>(std::move(arguments));
    }

    // Equality of entities: identity unless the entity says otherwise (a plain entity equals any
    // entity with its id). GetHashCode agrees with it.
    virtual bool Equals(const IEntity* other) const { return other == this; }
    virtual int32_t GetHashCode() const { return Id(); }

protected:
    // The object under a type key, seen as that type; null when absent.
    virtual void* FindComponent(int32_t key) const = 0;
    virtual Managers::ManagerEvents& EventBus() = 0;
};

}  // namespace Halcyra::Entities
