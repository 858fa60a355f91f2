#pragma once
// The plain, pooled entity: an id fixed at construction, a component table keyed by the type
// named when a component is added, its own bus and update manager (made here, never registered),
// the behaviours and start list in order of addition. Taken from the scene's EntitiesManager,
// which puts it into the scene's update loop; given back with ReturnToPool, which empties it.
//
// Adding, in order: an object that is neither a component nor a behaviour is refused; a type
// already present keeps the first object; an IStart is queued; a behaviour is linked once and
// handed to the entity's update manager; a switchable is activated; a component takes its slot
// and the added callbacks run; the object goes into the table. Removing takes it out of the table
// and its slot only: a removed behaviour keeps ticking and listening.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/KeyTable.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/ObjectRef.h"
#include "framework/entities/IBehaviour.h"
#include "framework/entities/IEntity.h"
#include "framework/events/ManagerEvents.h"
#include "framework/pools/PoolMark.h"

namespace Halcyra::Entities {

class Entity : public IEntity,
               public ITick,
               public ITickFixed,
               public ITickLate,
               public Pools::PoolMark,
               public std::enable_shared_from_this<Entity> {
public:
    Entity(int32_t id, int32_t componentSlotsCount);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    ComponentCallbacks& OnComponentAdded() override { return _onComponentAdded; }
    ComponentCallbacks& OnComponentRemoved() override { return _onComponentRemoved; }
    ComponentCallbacks& OnComponentUpdated() override { return _onComponentUpdated; }
    int32_t Id() const override { return _id; }
    const std::vector<IComponent*>& Components() const override { return _components; }

    // Joins the update loop of Core::Instance() (its ManagerUpdate), then InitStuff. Without a
    // Core or an update manager the entity is not ticked.
    void OnCreate() override;
    // Leaves the update loop, clears its bus and update manager, empties its table, behaviours and
    // start list, and goes back to the pool of the EntitiesManager of Core::Instance(). Nothing it
    // held is disposed or deactivated; the id and the callback lists stay.
    void ReturnToPool() override;
    // Runs the start list, first to last; every call runs it all again.
    void OnStart() override;

    // Forwarded to the entity's own update manager, which ticks its behaviours.
    void Tick() override;
    void FixedTick() override;
    void LateTick() override;

    // Any entity with the same id, or this very object.
    bool Equals(const IEntity* other) const override;
    int32_t GetHashCode() const override { return _id; }

protected:
    // Run at the end of OnCreate; nothing here.
    virtual void InitStuff() {}

    void AddComponent(const ::Components::ComponentOffer& offer) override;
    void RemoveComponent(int32_t namedKey) override;
    // Add<T>() takes its T from the component pool when it keeps one.
    std::shared_ptr<void> NewComponent(const ::Components::ComponentRecipe& recipe) override;
    void* FindComponent(int32_t key) const override;
    Managers::ManagerEvents& EventBus() override { return *_eventsManager; }

    struct TableEntry {
        ObjectRef Object;
        // The object seen as the type it was added as.
        void* AsNamed = nullptr;
    };
    // Every component and behaviour under the key of the type named when it was added.
    Halcyra::Detail::KeyTable<TableEntry> components;

private:
    struct BehaviourEntry {
        ObjectRef Object;
        Behaviours::IBehaviour* Behaviour = nullptr;
    };
    struct StartEntry {
        ObjectRef Object;
        IStart* Start = nullptr;
    };

    ComponentCallbacks _onComponentAdded;
    ComponentCallbacks _onComponentRemoved;
    ComponentCallbacks _onComponentUpdated;
    const int32_t _id;
    std::vector<IComponent*> _components;
    std::shared_ptr<Managers::ManagerEvents> _eventsManager;
    std::shared_ptr<Framework::Managers::ManagerUpdate> _updateManager;
    std::vector<BehaviourEntry> _behaviours;
    std::vector<StartEntry> _starts;
};

}  // namespace Halcyra::Entities
