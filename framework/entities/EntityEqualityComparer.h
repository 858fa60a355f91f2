#pragma once
// Compares entities by id, for containers keyed by entity. Kept in Halcyra::Entities: a top-level
// namespace Entities would make `Entities::` ambiguous wherever `using namespace Halcyra` is.
#include <cstdint>
#include <memory>

#include "framework/entities/IEntity.h"

namespace Halcyra::Entities {

class IEntityComparer {
public:
    virtual ~IEntityComparer() = default;
    virtual bool Equals(const IEntity* x, const IEntity* y) const = 0;
    virtual int32_t GetHashCode(const IEntity* obj) const = 0;
};

class EntityEqualityComparer : public IEntityComparer {
public:
    // False when either is null; otherwise whether their ids are equal.
    bool Equals(const IEntity* x, const IEntity* y) const override {
        return x != nullptr && y != nullptr && x->Id() == y->Id();
    }
    // The id; 0 for null.
    int32_t GetHashCode(const IEntity* obj) const override { return obj == nullptr ? 0 : obj->Id(); }

    // As the equality and hash of standard containers.
    bool operator()(const std::shared_ptr<IEntity>& x, const std::shared_ptr<IEntity>& y) const {
        return Equals(x.get(), y.get());
    }
    size_t operator()(const std::shared_ptr<IEntity>& obj) const {
        return static_cast<size_t>(static_cast<uint32_t>(GetHashCode(obj.get())));
    }
};

}  // namespace Halcyra::Entities
