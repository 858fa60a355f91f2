/*
 * Builds an entity on a scene object, runs it and takes it apart again, and reports the object's
 * physics contacts as events. OnCreate lets the wrappers offer their components; AddComponent
 * files each in the table and, where it applies, in the start list and update manager, and OnStart
 * then runs that start list. ReturnToPool empties all of these, so the next OnCreate builds them
 * afresh. Contact handlers look up the entities of both sides and send them as shared pointers.
 */
#include "framework/entities/SceneEntity.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/core/Core.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/entities/ComponentsTool.h"
#include "framework/entities/DataTransform.h"
#include "framework/entities/EntitiesExtensions.h"
#include "framework/entities/IBehaviour.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/factories/FactorySpawn.h"

namespace {

// An entity found on a scene object, shared with its owner (the engine owns scene entities).
std::shared_ptr<Halcyra::Entities::IEntity> SharedOf(Halcyra::Entities::IEntity* entity) {
    if (entity == nullptr) return nullptr;
    auto* object = dynamic_cast<Engine::Object*>(entity);
    if (object == nullptr) return nullptr;
    // A destroyed engine object can stay in memory while something still holds it, so a successful
    // lock alone would not show that it is gone.
    if (object->IsDestroyed()) return nullptr;
    auto owner = object->weak_from_this().lock();
    if (!owner) return nullptr;
    // Shares the engine object's reference count but points at its IEntity part. A shared_ptr made
    // from the raw pointer alone would be a second owner and delete the object twice.
    return std::shared_ptr<Halcyra::Entities::IEntity>(owner, entity);
}

}  // namespace

namespace Framework::Entities {

using Halcyra::ObjectRef;
using Halcyra::Extensions::HashCodeTypeTool;

SceneEntity::SceneEntity()
    : eventsManager(std::make_shared<Halcyra::Managers::ManagerEvents>()),
      updateManager(std::make_shared<Framework::Managers::ManagerUpdate>()) {}

// Members not listed take their defaults: the copy is not created and has no wrappers yet, so it
// searches its own object instead of linking the original's.
SceneEntity::SceneEntity(const SceneEntity& other)
    : Component(other),
      IEntity(),
      autoInitialize(other.autoInitialize),
      eventsManager(std::make_shared<Halcyra::Managers::ManagerEvents>()),
      updateManager(std::make_shared<Framework::Managers::ManagerUpdate>()) {}

SceneEntity::~SceneEntity() = default;

const std::vector<Halcyra::IComponent*>& SceneEntity::Components() const {
    static const std::vector<Halcyra::IComponent*> none;
    return none;
}

std::shared_ptr<Halcyra::Entities::IEntity> SceneEntity::Self() { return SharedOf(this); }

void SceneEntity::Start() {
    if (auto self = Self()) Halcyra::EntitiesExtensions::AddToEntities(self);
    if (autoInitialize) OnCreate();
}

void SceneEntity::OnDestroy() {
    // The owner is taken directly because Self gives null once the object reads as destroyed, and
    // the entity would then stay registered.
    auto owner = weak_from_this().lock();
    if (owner) Halcyra::EntitiesExtensions::RemoveFromEntities(std::shared_ptr<IEntity>(owner, this));
    // A destroyed entity must not be ticked again.
    LeaveUpdateLoop();
}

void SceneEntity::OnCreate() {
    // Started already: a pool hand-out after a wrapper's start, or a wrapper enabled again.
    if (_isCreated) return;
    // Set before the set-up runs, so a wrapper that calls OnCreate while being linked returns at
    // once instead of starting a second set-up.
    _isCreated = true;
    if (auto* updates = Halcyra::Core::Get<Framework::Managers::ManagerUpdate>()) {
        updates->Add(this);
        _joinedUpdate = updates->weak_from_this();
    }
    // Must precede OnStart: linking the wrappers is what fills the start list, through
    // AddComponent.
    InitStuff();
    OnStart();
}

void SceneEntity::LeaveUpdateLoop() {
    // The lock gives null when no manager was joined or it is gone, so calling this from both
    // ReturnToPool and OnDestroy is harmless.
    if (auto joined = _joinedUpdate.lock()) std::static_pointer_cast<Framework::Managers::ManagerUpdate>(joined)->Remove(this);
    _joinedUpdate.reset();
}

void SceneEntity::InitStuff() {
    // Added before the wrappers are linked, so they can already Get the DataTransform.
    // ReturnToPool clears the table, hence the new one on each start.
    auto data = Halcyra::Extensions::ComponentsTool::AddComponentFromPool<Halcyra::Components::DataTransform>(this);
    data->Value = transform();
    // The flag outlives ReturnToPool: a reused entity links the same wrappers again, and a wrapper
    // put on the object after the first start is not picked up.
    if (!_wrappersFound) {
        _wrappersFound = true;
        for (auto* wrapper : gameObject()->GetComponents<Framework::Components::ComponentWrapper<>>())
            componentWrappers.emplace_back(wrapper);
    }
    // By index: a wrapper's Link must not change the array, but must not break the walk either.
    for (size_t i = 0; i < componentWrappers.size(); ++i)
        if (auto* wrapper = componentWrappers[i].Get()) wrapper->Link(this);
}

void SceneEntity::OnStart() {
    // The size is read on each pass, so a start may add components: with two entries, if the first
    // adds a third, that one runs last in this same walk.
    for (size_t i = 0; i < _starts.size(); ++i) {
        Halcyra::IStart* start = _starts[i].Start;
        if (_starts[i].Object.Get() != nullptr) start->OnStart();
    }
}

void SceneEntity::ReturnToPool() {
    LeaveUpdateLoop();
    // Disposal may reach back into the entity, so it walks a copy.
    std::vector<ObjectRef> held;
    held.reserve(_order.size());
    for (int32_t key : _order)
        if (const TableEntry* entry = _components.Find(key)) held.push_back(entry->Object);
    // The table is still full here, so a component being disposed can reach the others through
    // Get; everything is cleared only afterwards.
    for (const ObjectRef& object : held)
        if (auto* disposable = object.As<Halcyra::IDisposable>()) disposable->Dispose();
    _components.Clear();
    _order.clear();
    eventsManager->Clear();
    _starts.clear();
    updateManager->Clear();
    _isCreated = false;
    // Comes last, when the entity is clean and marked as not created, so that OnCreate works in
    // full at the next hand-out.
    if (auto* factory = Halcyra::Core::Get<Halcyra::FactorySpawn>()) factory->ReturnInstance(gameObject());
}

void SceneEntity::Tick() { updateManager->Tick(); }
void SceneEntity::FixedTick() { updateManager->FixedTick(); }
void SceneEntity::LateTick() { updateManager->LateTick(); }

void SceneEntity::AddComponent(const ::Components::ComponentOffer& offer) {
    const ObjectRef& object = offer.Object;
    if (object.IsUntracked()) {
        Engine::Log::Error(fmt::format("[SceneEntity] {} is not owned by a shared_ptr or the engine; not added",
                                       HashCodeTypeTool::NameOf(*object.Type())));
        return;
    }
    auto* component = object.As<Halcyra::IComponent>();
    auto* behaviour = object.As<Halcyra::Behaviours::IBehaviour>();
    if (component == nullptr && behaviour == nullptr) return;
    // The first object under a key stays. A later one is dropped before it is linked, activated or
    // listed for start.
    if (_components.Contains(offer.NamedKey)) return;
    // Listed before Link, while the table entry follows it. If behaviour A adds startable B in its
    // Link, the starts run A, B but _order holds B, A, and A cannot yet find itself through Get.
    if (auto* start = object.As<Halcyra::IStart>()) _starts.push_back({object, start});
    if (behaviour != nullptr) {
        behaviour->Link(this);
        updateManager->Add(object);
    }
    if (auto* switchable = object.As<Halcyra::ISwitchable>()) switchable->Activate();
    _components[offer.NamedKey] = TableEntry{object, offer.AsNamed};
    _order.push_back(offer.NamedKey);
}

void SceneEntity::RemoveComponent(int32_t namedKey) {
    const TableEntry* entry = _components.Find(namedKey);
    if (entry == nullptr) return;
    // A copy, because Dispose may change the table and leave the entry pointer dangling.
    const ObjectRef object = entry->Object;
    if (auto* disposable = object.As<Halcyra::IDisposable>()) disposable->Dispose();
    updateManager->Remove(object);
    // Looked up again: if Dispose removed the entry or another object now holds the key, the table
    // is left as it is.
    entry = _components.Find(namedKey);
    if (entry == nullptr || entry->Object.Identity() != object.Identity()) return;
    _components.Erase(namedKey);
    for (auto it = _order.begin(); it != _order.end(); ++it)
        if (*it == namedKey) {
            _order.erase(it);
            break;
        }
}

std::shared_ptr<void> SceneEntity::NewComponent(const ::Components::ComponentRecipe& recipe) {
    if (auto kept = Halcyra::Extensions::ComponentsTool::TakeFromPool(recipe.Key)) return kept;
    return recipe.Make();
}

void* SceneEntity::FindComponent(int32_t key) const {
    const TableEntry* entry = _components.Find(key);
    if (entry == nullptr) return nullptr;
    // A destroyed engine object reads as absent although its entry remains in the table.
    if (entry->Object.IsEngineObject() && entry->Object.Get() == nullptr) return nullptr;
    // Already adjusted to the named type, which is what makes the static_cast from void* in
    // IEntity::Get valid.
    return entry->AsNamed;
}

}  // namespace Framework::Entities

namespace Components {

void EntityComponentWrapper::OnEnable() {
    auto* entity = gameObject()->GetComponent<Framework::Entities::SceneEntity>();
    if (entity == nullptr) entity = gameObject()->AddComponent<Framework::Entities::SceneEntity>();
    // An entity added just above has autoInitialize false, so here the flag alone decides whether
    // it starts.
    if (IsAutoStartOnSceneEntityRepair && !entity->autoInitialize) entity->OnCreate();
}

}  // namespace Components

namespace Halcyra {

namespace {

Entities::IEntity* EntityOn(const Engine::SceneObject* object) {
    return object == nullptr ? nullptr : object->GetComponentInParent<Entities::IEntity>();
}

}  // namespace

void CollisionComponent::Awake() {
    _entity = EntityOn(gameObject());
    // Tracks the life of the object behind the raw _entity pointer, which OwnEntity uses only
    // while this reference is alive.
    _entityObject = dynamic_cast<Engine::Object*>(_entity);
}

std::shared_ptr<Entities::IEntity> CollisionComponent::OwnEntity() const {
    return _entityObject.IsAlive() ? SharedOf(_entity) : nullptr;
}

// When A touches B, the global event carries A, A's bus gets B and B's bus gets A. Without an own
// entity the global event still goes out, with a null Source.
void CollisionComponent::OnTriggerEnter(Engine::Collider& other) {
    auto own = OwnEntity();
    auto otherEntity = SharedOf(EntityOn(other.gameObject()));
    Engine::Ref<Engine::Collider> collider(&other);
    Extensions::EventsExtensions::SendGlobalEvent(this, TriggerEnterEvent{own, collider});
    if (own && otherEntity) own->SendEvent(TriggerEnterEvent{otherEntity, collider});
    if (otherEntity) otherEntity->SendEvent(TriggerEnterEvent{own, nullptr});
}

void CollisionComponent::OnTriggerExit(Engine::Collider& other) {
    auto own = OwnEntity();
    auto otherEntity = SharedOf(EntityOn(other.gameObject()));
    Engine::Ref<Engine::Collider> collider(&other);
    Extensions::EventsExtensions::SendGlobalEvent(this, TriggerExitEvent{own, collider});
    if (own && otherEntity) own->SendEvent(TriggerExitEvent{otherEntity, collider});
    if (otherEntity) otherEntity->SendEvent(TriggerExitEvent{own, collider});
}

void CollisionComponent::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Collider* other = collision.collider.Get();
    if (other != nullptr && other->IsTrigger()) return;
    auto own = OwnEntity();
    // Without a collider, the scene object named by the collision is used instead.
    auto otherEntity = SharedOf(EntityOn(other != nullptr ? other->gameObject() : collision.gameObject.Get()));
    Extensions::EventsExtensions::SendGlobalEvent(this, CollisionEnterEvent{own});
    // Unlike the trigger handlers, this one does not send on the touched entity's bus.
    if (own && otherEntity) own->SendEvent(CollisionEnterEvent{otherEntity});
}

void CollisionComponent::OnCollisionExit(const Engine::Collision& collision) {
    Engine::Collider* other = collision.collider.Get();
    if (other != nullptr && other->IsTrigger()) return;
    auto own = OwnEntity();
    // If the other entity is destroyed by now this is null, and only the global event is sent.
    auto otherEntity = SharedOf(EntityOn(other != nullptr ? other->gameObject() : collision.gameObject.Get()));
    Extensions::EventsExtensions::SendGlobalEvent(this, CollisionExitEvent{own});
    if (own && otherEntity) own->SendEvent(CollisionExitEvent{otherEntity});
}

}  // namespace Halcyra
