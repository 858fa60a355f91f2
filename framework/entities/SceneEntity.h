#pragma once
// The scene-object form of an entity: a scene component with its own component table, start list,
// bus and update manager, assembled from the component wrappers on its own scene object. It is
// returned by cleaning itself and handing its scene object back to the spawn factory.
// EntityComponentWrapper makes sure its object carries one; CollisionComponent turns the physics
// contacts of its object into the contact events.
//
// A started entity is not started again until it is returned: a second OnCreate (a pool hand-out
// after a wrapper started it, a wrapper enabled again) neither ticks it twice nor re-runs its
// set-up. A destroyed entity leaves the update loop it joined.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Contacts.h"
#include "framework/core/KeyTable.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/ObjectRef.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/IEntity.h"
#include "framework/events/ManagerEvents.h"

namespace Framework::Entities {

class SceneEntity : public Engine::Component,
                    public Halcyra::Entities::IEntity,
                    public Halcyra::ITick,
                    public Halcyra::ITickFixed,
                    public Halcyra::ITickLate {
public:
    SceneEntity();
    // A copy (Instantiate) gets its own empty parts and keeps only autoInitialize.
    SceneEntity(const SceneEntity& other);
    SceneEntity& operator=(const SceneEntity&) = delete;
    ~SceneEntity() override;

    // Never raised by a scene entity.
    ComponentCallbacks& OnComponentAdded() override { return _onComponentAdded; }
    ComponentCallbacks& OnComponentRemoved() override { return _onComponentRemoved; }
    ComponentCallbacks& OnComponentUpdated() override { return _onComponentUpdated; }
    // Scene entities have no id of their own and no component slots.
    int32_t Id() const override { return 0; }
    const std::vector<Halcyra::IComponent*>& Components() const override;

    // Starts the entity: joins the update loop of Core::Instance(), InitStuff, OnStart. Nothing
    // when it is started already and not returned since.
    void OnCreate() override;
    // Leaves the update loop, disposes and forgets its components, clears its bus, start list and
    // update manager, then hands its scene object to the FactorySpawn of Core::Instance().
    void ReturnToPool() override;
    // Runs the start list, first to last.
    void OnStart() override;

    // Forwarded to its own update manager.
    void Tick() override;
    void FixedTick() override;
    void LateTick() override;

    // Whether it is started and not returned since.
    bool IsCreated() const { return _isCreated; }

    // Start the entity by itself when its scene object starts.
    bool autoInitialize = false;

protected:
    // Registers with the scene's entities; starts when autoInitialize is set.
    void Start() override;
    // Unregisters, and leaves the update loop.
    void OnDestroy() override;
    // A DataTransform from the component pool (its Value this object's transform), then every
    // wrapper on this object, found once, linked in order.
    virtual void InitStuff();

    void AddComponent(const ::Components::ComponentOffer& offer) override;
    void RemoveComponent(int32_t namedKey) override;
    std::shared_ptr<void> NewComponent(const ::Components::ComponentRecipe& recipe) override;
    void* FindComponent(int32_t key) const override;
    Halcyra::Managers::ManagerEvents& EventBus() override { return *eventsManager; }

    std::shared_ptr<Halcyra::Managers::ManagerEvents> eventsManager;
    std::shared_ptr<Framework::Managers::ManagerUpdate> updateManager;

private:
    struct TableEntry {
        Halcyra::ObjectRef Object;
        void* AsNamed = nullptr;
    };
    struct StartEntry {
        Halcyra::ObjectRef Object;
        Halcyra::IStart* Start = nullptr;
    };

    std::shared_ptr<Halcyra::Entities::IEntity> Self();
    void LeaveUpdateLoop();

    ComponentCallbacks _onComponentAdded;
    ComponentCallbacks _onComponentRemoved;
    ComponentCallbacks _onComponentUpdated;
    Halcyra::Detail::KeyTable<TableEntry> _components;
    // The table's keys in order of addition, so disposal walks it in that order.
    std::vector<int32_t> _order;
    std::vector<Engine::Ref<Framework::Components::ComponentWrapper<>>> componentWrappers;
    bool _wrappersFound = false;
    std::vector<StartEntry> _starts;
    // The update manager it joined, so leaving does not depend on which Core is current.
    std::weak_ptr<Halcyra::Managers::SystemBase> _joinedUpdate;
    bool _isCreated = false;
};

}  // namespace Framework::Entities

namespace Components {

// Base of the game's entity wrappers: guarantees a SceneEntity on its object whenever it is
// enabled, and starts it at once when asked to and the entity does not start itself.
class EntityComponentWrapper : public Framework::Components::ComponentWrapper<> {
public:
    // Adds nothing; the game's wrappers add their data and behaviours here.
    void Link(::Components::IComponentHolder* componentHolder) override { (void)componentHolder; }

    bool IsAutoStartOnSceneEntityRepair = false;

protected:
    void OnEnable() override;
};

}  // namespace Components

namespace Halcyra {

// Sends its object's trigger and collision contacts on the global bus, its entity's bus and the
// bus of the entity it touched.
class CollisionComponent : public Engine::Component, public Engine::IContactHandler {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

protected:
    // Finds the entity it reports for, once: on its object or the nearest ancestor.
    void Awake() override;

private:
    std::shared_ptr<Entities::IEntity> OwnEntity() const;

    Engine::Ref<Engine::Object> _entityObject;
    Entities::IEntity* _entity = nullptr;
};

}  // namespace Halcyra
