/*
 * Implements a recyclable entity that records one object in several places: the type table, which
 * shares ownership and answers lookups, the raw slot pointers, and, for behaviours and starts,
 * their own lists. The scene's update manager ticks the entity, which passes each tick on to its
 * private update manager. Adding fills these places, removing clears the table entry and the slot,
 * and ReturnToPool empties them all before the entity is pooled again.
 */
#include "framework/entities/Entity.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "framework/core/Core.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/entities/ComponentsTool.h"
#include "framework/entities/EntitiesManager.h"

namespace Halcyra::Entities {

using Extensions::HashCodeTypeTool;
using Framework::Managers::ManagerUpdate;

// A negative slot count gives zero slots; components are then kept in the table only.
Entity::Entity(int32_t id, int32_t componentSlotsCount)
    : _id(id),
      _components(static_cast<size_t>(componentSlotsCount > 0 ? componentSlotsCount : 0), nullptr),
      _eventsManager(std::make_shared<Managers::ManagerEvents>()),
      _updateManager(std::make_shared<ManagerUpdate>()) {}

Entity::~Entity() = default;

void Entity::AddComponent(const ::Components::ComponentOffer& offer) {
    const ObjectRef& object = offer.Object;
    // Checked before anything is stored, so a refusal leaves no partial registration; the entries
    // made below outlive this call.
    if (object.IsUntracked()) {
        Engine::Log::Error(fmt::format("[Entity] {} is not owned by a shared_ptr or the engine; not added",
                                       HashCodeTypeTool::NameOf(*object.Type())));
        return;
    }
    auto* component = object.As<IComponent>();
    auto* behaviour = object.As<Behaviours::IBehaviour>();
    if (component == nullptr && behaviour == nullptr) return;
    // The first object of a type wins.
    if (components.Contains(offer.NamedKey)) return;

    // Queued after the type check, so a refused duplicate adds no start entry.
    if (auto* start = object.As<IStart>()) _starts.push_back({object, start});
    if (behaviour != nullptr) {
        bool linked = false;
        // Identity decides, not type: a behaviour added again under a second type gets another
        // table entry but no second Link.
        for (const auto& entry : _behaviours) linked = linked || entry.Object.Identity() == object.Identity();
        if (!linked) {
            _behaviours.push_back({object, behaviour});
            // Linked before the Activate below, since behaviours usually fetch their data in Link
            // and use the entity's bus once active.
            behaviour->Link(this);
            _updateManager->Add(object);
        }
    }
    if (auto* switchable = object.As<ISwitchable>()) switchable->Activate();
    if (component != nullptr) {
        const int32_t slot = component->Id();
        // With 10 slots, ids 0 to 9 fit; -1 or 10 is logged, yet the component still reaches the
        // table.
        if (slot >= 0 && static_cast<size_t>(slot) < _components.size()) {
            _components[static_cast<size_t>(slot)] = component;
            if (_onComponentAdded.Count() > 0) _onComponentAdded.Raise(this, slot);
        } else {
            Engine::Log::Error(
                fmt::format("[Entity] {} has slot id {}, outside the entity's {} slots; kept without a slot",
                            HashCodeTypeTool::NameOf(*object.Type()), slot, _components.size()));
        }
    }
    // Entered last, so a lookup of this type from Link, Activate or an added callback does not
    // find it yet.
    components[offer.NamedKey] = TableEntry{object, offer.AsNamed};
}

void Entity::RemoveComponent(int32_t namedKey) {
    TableEntry* entry = components.Find(namedKey);
    if (entry == nullptr) return;
    // Kept alive through the callbacks, which may change the table.
    const ObjectRef object = entry->Object;
    if (auto* component = object.As<IComponent>()) {
        const int32_t slot = component->Id();
        if (slot >= 0 && static_cast<size_t>(slot) < _components.size()) {
            _components[static_cast<size_t>(slot)] = nullptr;
            if (_onComponentRemoved.Count() > 0) _onComponentRemoved.Raise(this, slot);
        }
    }
    // Looked up afresh, because a callback may have changed the table and left the old pointer
    // stale; the identity check spares a newer object under the same key.
    entry = components.Find(namedKey);
    if (entry != nullptr && entry->Object.Identity() == object.Identity()) components.Erase(namedKey);
}

std::shared_ptr<void> Entity::NewComponent(const ::Components::ComponentRecipe& recipe) {
    if (auto kept = Extensions::ComponentsTool::TakeFromPool(recipe.Key)) return kept;
    return recipe.Make();
}

void* Entity::FindComponent(int32_t key) const {
    const TableEntry* entry = components.Find(key);
    if (entry == nullptr) return nullptr;
    // A destroyed engine object reads as missing.
    if (entry->Object.IsEngineObject() && entry->Object.Get() == nullptr) return nullptr;
    // Already adjusted to the type named at adding, so it may only be cast back to that type.
    return entry->AsNamed;
}

void Entity::OnCreate() {
    // Joined first, so an InitStuff override runs with the entity already in the loop.
    if (auto* updates = Core::Get<ManagerUpdate>()) updates->Add(this);
    InitStuff();
}

void Entity::ReturnToPool() {
    // The pool may be the last owner, and what is dropped below may have been too.
    const std::shared_ptr<Entity> self = weak_from_this().lock();
    if (auto* updates = Core::Get<ManagerUpdate>()) updates->Remove(this);
    _eventsManager->Clear();
    _updateManager->Clear();
    components.Clear();
    // Nothing keeps the dropped components alive: their slots must not point at them.
    std::fill(_components.begin(), _components.end(), nullptr);
    _behaviours.clear();
    _starts.clear();
    // Without a shared_ptr owner the entity is emptied but not pooled.
    if (!self) return;
    if (auto* manager = Core::Get<EntitiesManager>()) manager->ReturnSubject(self);
}

void Entity::OnStart() {
    // By index: a start that adds to the list is not allowed, but must not break the walk.
    for (size_t i = 0; i < _starts.size(); ++i) {
        // Copied out before the call, as growth of the list would move its entries.
        IStart* start = _starts[i].Start;
        if (_starts[i].Object.Get() != nullptr) start->OnStart();
    }
}

void Entity::Tick() {
    _updateManager->Tick();
}
void Entity::FixedTick() {
    _updateManager->FixedTick();
}
void Entity::LateTick() {
    _updateManager->LateTick();
}

bool Entity::Equals(const IEntity* other) const {
    // Entities of two managers that both have id 3 compare equal.
    return other != nullptr && (other == this || other->Id() == _id);
}

}  // namespace Halcyra::Entities
