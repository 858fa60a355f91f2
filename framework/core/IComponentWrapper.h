#pragma once
// What a component wrapper is to a holder: it is never stored, it adds what it carries.

namespace Components {
class IComponentHolder;
}

namespace Framework::Components {

class IComponentWrapper {
public:
    virtual ~IComponentWrapper() = default;
    // Adds whatever the wrapper carries to the holder, each under its own key; a null holder
    // gets nothing.
    virtual void Link(::Components::IComponentHolder* componentHolder) = 0;
};

}  // namespace Framework::Components
