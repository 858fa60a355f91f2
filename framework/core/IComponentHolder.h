#pragma once
// Something objects are added to by type: the Core and entities. The typed operations are
// templates over a small virtual core, so a wrapper can fill any holder through this interface.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/ObjectRef.h"

namespace Components {

// An object offered to a holder, with the type it was offered as.
struct ComponentOffer {
    Halcyra::ObjectRef Object;
    // The key of the type named by the caller (entities key by it; the Core by the object's own).
    int32_t NamedKey = Halcyra::Extensions::HashCodeTypeTool::kMissing;
    // The object seen as that named type.
    void* AsNamed = nullptr;
};

// How to make a T for Add<T>(): its key, its type and a default-constructing factory.
struct ComponentRecipe {
    int32_t Key = Halcyra::Extensions::HashCodeTypeTool::kMissing;
    const std::type_info* Type = nullptr;
    std::shared_ptr<void> (*Make)() = nullptr;
};

class IComponentHolder {
public:
    virtual ~IComponentHolder() = default;

    // Adds the object as the holder's rules say and returns it, whatever happened to it.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> component) {
        AddComponent(Offer<T>(Halcyra::ObjectRef(component), component.get()));
        return component;
    }
    // For engine objects and for `this` of an object owned by a shared_ptr.
    template <class T>
    T* Add(T* component) {
        AddComponent(Offer<T>(Halcyra::ObjectRef::FromPointer(component), component));
        return component;
    }
    // Makes a T (a holder may recycle one) and adds it; returns the new object even when the
    // holder already had a T and so did not take it.
    template <class T>
    std::shared_ptr<T> Add() {
        static_assert(std::is_default_constructible_v<T>, "Add<T>() needs a default constructor");
        static_assert(!std::is_base_of_v<Engine::Object, T>, "engine objects are made by the engine");
        ComponentRecipe recipe{Halcyra::Extensions::HashCodeTypeTool::GetCachedHashCode<T>(), &typeid(T),
                               [] { return std::shared_ptr<void>(std::make_shared<T>()); }};
        auto made = std::static_pointer_cast<T>(NewComponent(recipe));
        return Add<T>(std::move(made));
    }
    // Takes the object held under T out, as the holder's rules say.
    template <class T>
    void Remove() {
        RemoveComponent(Halcyra::Extensions::HashCodeTypeTool::GetCachedHashCode<T>());
    }

protected:
    virtual void AddComponent(const ComponentOffer& offer) = 0;
    virtual void RemoveComponent(int32_t namedKey) = 0;
    // The instance behind Add<T>(): must be exactly recipe.Type at the returned address.
    // Holders that recycle instances override it.
    virtual std::shared_ptr<void> NewComponent(const ComponentRecipe& recipe) { return recipe.Make(); }

    template <class T>
    static ComponentOffer Offer(Halcyra::ObjectRef object, T* asNamed) {
        return ComponentOffer{std::move(object),
                              Halcyra::Extensions::HashCodeTypeTool::GetCachedHashCode<T>(),
                              const_cast<void*>(static_cast<const void*>(asNamed))};
    }
};

}  // namespace Components
