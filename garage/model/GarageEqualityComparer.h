#pragma once
// Garages are the same garage when their ids are; the garage choice window finds the current
// garage (a copy) in the catalogue with it. A missing garage equals nothing, not even another
// missing one.
#include <cstddef>
#include <functional>
#include <memory>

#include "garage/model/IGarage.h"

namespace Boltwick::Garage {

struct GarageEqualityComparer {
    bool Equals(const IGarage* x, const IGarage* y) const {
        return x != nullptr && y != nullptr && x->Id() == y->Id();
    }
    bool Equals(const std::shared_ptr<IGarage>& x, const std::shared_ptr<IGarage>& y) const {
        return Equals(x.get(), y.get());
    }
    // The object's own identity, 0 for none: two copies of one garage hash apart, as they did.
    std::size_t GetHashCode(const IGarage* garage) const {
        return garage == nullptr ? 0 : std::hash<const IGarage*>()(garage);
    }
    std::size_t GetHashCode(const std::shared_ptr<IGarage>& garage) const {
        return GetHashCode(garage.get());
    }
};

}  // namespace Boltwick::Garage
