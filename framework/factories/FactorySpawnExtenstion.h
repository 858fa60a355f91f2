#pragma once
// The static front-end of FactorySpawn (the type's name is spelled so). Every call asks the
// current Core for its FactorySpawn anew; without one the spawns give null. sender is the calling
// object and is not used.
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/Core.h"
#include "framework/factories/FactorySpawn.h"

namespace Halcyra::Extensions {

class FactorySpawnExtenstion {
public:
    using Id = Enums::ObjectsId;
    using Vector3 = Engine::Vector3;
    using Quaternion = Engine::Quaternion;

    static Engine::SceneObject* Spawn(const void* sender, Id id, Vector3 position, Quaternion rotation,
                                      Engine::Transform* parent) {
        (void)sender;
        auto* factory = Core::Get<FactorySpawn>();
        return factory == nullptr ? nullptr : factory->Spawn(id, position, rotation, parent);
    }
    static Engine::SceneObject* Spawn(const void* sender, Id id, Engine::Transform* parent) {
        return Spawn(sender, id, parent, Vector3::One());
    }
    static Engine::SceneObject* Spawn(const void* sender, Id id, Engine::Transform* parent, Vector3 scale) {
        (void)sender;
        auto* factory = Core::Get<FactorySpawn>();
        return factory == nullptr ? nullptr : factory->Spawn(id, parent, scale);
    }

    // At the origin, identity rotation, no parent.
    template <class T>
    static T* Spawn(const void* sender, Id id) {
        return Spawn<T>(sender, id, Vector3::Zero());
    }
    template <class T>
    static T* Spawn(const void* sender, Id id, Vector3 position) {
        (void)sender;
        auto* factory = Core::Get<FactorySpawn>();
        return factory == nullptr ? nullptr : factory->Spawn<T>(id, position);
    }
    template <class T>
    static T* Spawn(const void* sender, Id id, Vector3 position, Quaternion rotation) {
        return Spawn<T>(sender, id, position, rotation, nullptr);
    }
    template <class T>
    static T* Spawn(const void* sender, Id id, Vector3 position, Quaternion rotation, Engine::Transform* parent) {
        (void)sender;
        auto* factory = Core::Get<FactorySpawn>();
        return factory == nullptr ? nullptr : factory->Spawn<T>(id, position, rotation, parent);
    }
    template <class T>
    static T* Spawn(const void* sender, Id id, Vector3 position, Engine::Transform* parent) {
        (void)sender;
        auto* factory = Core::Get<FactorySpawn>();
        return factory == nullptr ? nullptr : factory->Spawn<T>(id, position, parent);
    }
    template <class T>
    static T* Spawn(const void* sender, Id id, Engine::Transform* parent) {
        (void)sender;
        auto* factory = Core::Get<FactorySpawn>();
        return factory == nullptr ? nullptr : factory->Spawn<T>(id, parent);
    }

    // The template's own first component T; null without a factory, a node or a live template.
    template <class T>
    static T* GetTemplate(const void* sender, Id id) {
        (void)sender;
        auto* factory = Core::Get<FactorySpawn>();
        Engine::SceneObject* templateObject = factory == nullptr ? nullptr : factory->GetTemplate(id);
        return Engine::IsAlive(templateObject) ? templateObject->GetComponent<T>() : nullptr;
    }

    // The caller's variable is cleared, except when a factory exists and the object is missing or
    // destroyed: then nothing happens at all. Without a factory the object stays where it is.
    static void ReturnToPool(const void* sender, Engine::Ref<Engine::SceneObject>& obj) {
        (void)sender;
        if (ReturnObject(obj.Get())) obj = nullptr;
    }
    static void ReturnToPool(const void* sender, Engine::SceneObject*& obj) {
        (void)sender;
        if (ReturnObject(Engine::IsAlive(obj) ? obj : nullptr)) obj = nullptr;
    }
    template <class T>
    static void ReturnToPool(const void* sender, Engine::Ref<T>& component) {
        static_assert(std::is_base_of_v<Engine::Component, T>, "a component or a transform");
        (void)sender;
        T* live = component.Get();
        if (ReturnObject(live == nullptr ? nullptr : live->gameObject())) component = nullptr;
    }
    template <class T>
    static void ReturnToPool(const void* sender, T*& component) {
        static_assert(std::is_base_of_v<Engine::Component, T>, "a component or a transform");
        (void)sender;
        if (ReturnObject(Engine::IsAlive(component) ? component->gameObject() : nullptr)) component = nullptr;
    }
    // By value: the caller's reference is untouched.
    static void ReturnToPool(Engine::Transform* transform) {
        auto* factory = Core::Get<FactorySpawn>();
        if (factory != nullptr && Engine::IsAlive(transform)) factory->ReturnInstance(transform->gameObject());
    }

private:
    // Whether the caller's variable is to be cleared.
    static bool ReturnObject(Engine::SceneObject* live) {
        auto* factory = Core::Get<FactorySpawn>();
        if (factory == nullptr) return true;
        if (live == nullptr) return false;
        factory->ReturnInstance(live);
        return true;
    }
};

}  // namespace Halcyra::Extensions
