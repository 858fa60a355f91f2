#pragma once
// A starter's registration list as a table, walked in order by the starter's override:
//
//   const std::vector<Registration>& Systems() {
//       static const std::vector<Registration> list = {Entry<SaveLoadSystem>(), Entry<SomePack>()};
//       return list;
//   }
//   void InitSystems() override { Starter::InitSystems(); RegisterAll(*Core, Systems()); }
//
// The order of a list is a contract: it is the order in which its objects wake, activate, start
// on the first frame and tick, and the reverse of the order in which they are disposed. A Pack in
// a list is linked instead of stored: it registers its own list at that very place, before the
// entry that follows it. A Preset is constructed, given fixed values, then registered:
//
//   Preset<DataCountDown>([](DataCountDown& data) { data.Value = 6.1f; })
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/Core.h"
#include "framework/core/IComponentHolder.h"
#include "framework/core/IComponentWrapper.h"

namespace Boltwick::Starters {

struct Registration {
    // The exact type registered.
    const std::type_info* Type = nullptr;
    // Registers one with the holder: default-constructed, or for a preset given its values first.
    std::function<void(::Components::IComponentHolder& holder)> Add;
    // The object of that type in Core::Instance(), or null (always null for a pack).
    void* (*Find)() = nullptr;
};

template <class T>
Registration Entry() {
    return Registration{&typeid(T), [](::Components::IComponentHolder& holder) { holder.Add<T>(); },
                        [] { return static_cast<void*>(Halcyra::Core::Get<T>()); }};
}

// Constructs a T, hands it to set (which gives it its values when the entry is registered, not
// when the list is built), then registers it.
template <class T>
Registration Preset(void (*set)(T&)) {
    return Registration{&typeid(T),
                        [set](::Components::IComponentHolder& holder) {
                            auto made = std::make_shared<T>();
                            set(*made);
                            holder.Add<T>(std::move(made));
                        },
                        [] { return static_cast<void*>(Halcyra::Core::Get<T>()); }};
}

// Registers every entry of the list with the holder, in order.
void RegisterAll(::Components::IComponentHolder& holder, const std::vector<Registration>& list);

// A pack of data components and systems that joins a starter's list as one entry.
class Pack : public Framework::Components::IComponentWrapper {
public:
    // Registers Entries() with the holder, in order; a null holder gets nothing.
    void Link(::Components::IComponentHolder* componentHolder) override;

protected:
    virtual const std::vector<Registration>& Entries() const = 0;
};

}  // namespace Boltwick::Starters
