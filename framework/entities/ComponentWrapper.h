#pragma once
// Scene components that carry editor-set data and add it to a component holder when linked.
// ComponentWrapper<> is the base every wrapper shares (the scene starter links those on its own
// object); ComponentWrapper<T> carries one data component of type T and adds it under T.
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "framework/core/IComponentHolder.h"
#include "framework/core/IComponentWrapper.h"
#include "framework/entities/IComponent.h"

namespace Framework::Components {

template <class T = void>
class ComponentWrapper;

template <>
class ComponentWrapper<void> : public Engine::Component, public IComponentWrapper {
public:
    void Link(::Components::IComponentHolder* componentHolder) override = 0;
};

template <class T>
class ComponentWrapper : public ComponentWrapper<> {
    static_assert(std::is_base_of_v<Halcyra::IDataComponent, T>, "a wrapper carries a data component");

public:
    ComponentWrapper() {
        if constexpr (std::is_default_constructible_v<T>) data = std::make_shared<T>();
    }
    // A copy of the wrapper (Instantiate) carries a copy of the data, as a copied object does.
    ComponentWrapper(const ComponentWrapper& other) : ComponentWrapper<>(other) {
        if constexpr (std::is_copy_constructible_v<T>) {
            if (other.data) data = std::make_shared<T>(*other.data);
        } else {
            data = other.data;
        }
    }

    // Adds GetData() to the holder under T; a null holder gets nothing.
    void Link(::Components::IComponentHolder* componentHolder) override {
        if (componentHolder == nullptr) return;
        componentHolder->Add<T>(GetData());
    }

    // What scene builders set in place of the editor.
    void SetData(std::shared_ptr<T> value) { data = std::move(value); }
    const std::shared_ptr<T>& Data() const { return data; }

protected:
    // The data to add; wrappers that make it at link time override this.
    virtual std::shared_ptr<T> GetData() { return data; }

    std::shared_ptr<T> data;
};

}  // namespace Framework::Components
