#pragma once
// The base of every data component: a plain record of state, recycled through the scene's
// component pool. T names the component class itself (DataTransform derives from
// DataComponent<DataTransform>); the pool keeps it under T. Data components are owned by
// shared_ptr: the holders and the pool share them.
#include <cstdint>
#include <memory>

#include "framework/core/IPoolable.h"
#include "framework/core/LifeCycle.h"
#include "framework/entities/ComponentsTool.h"
#include "framework/entities/IComponent.h"
#include "framework/pools/PoolMark.h"

namespace Components {

template <class T>
class DataComponent : public Halcyra::IDataComponent,
                      public virtual Halcyra::IDisposable,
                      public virtual Halcyra::IPoolable,
                      public Halcyra::Pools::PoolMark,
                      public std::enable_shared_from_this<T> {
public:
    // Every data component reports slot 0 unless it says otherwise.
    int32_t Id() const override { return _id; }
    // Nothing: the pool hands components out with the values they were given back with.
    void OnCreate() override {}
    // Gives the component to the component pool under T; nothing when no shared_ptr owns it.
    void ReturnToPool() override {
        if (auto self = this->weak_from_this().lock())
            Halcyra::Extensions::ComponentsTool::ReturnToPool<T>(std::move(self));
    }
    // Disposing a data component gives it back to the pool.
    void Dispose() final { ReturnToPool(); }

protected:
    DataComponent() = default;
    DataComponent(const DataComponent&) = default;
    DataComponent& operator=(const DataComponent&) = default;

private:
    int32_t _id = 0;
};

}  // namespace Components
