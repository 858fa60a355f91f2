#pragma once
// Integer keys for types: the Core, the event buses, entity tables and the component pool are
// indexed by them. A key is stable within one run only and is never stored or sent.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Halcyra::Extensions {

class HashCodeTypeTool {
public:
    // The key of a missing object; no type has it.
    static constexpr int32_t kMissing = -1;

    // The key of T (cv-qualifiers ignored). Served from a per-type cache after the first call.
    template <class T>
    static int32_t GetCachedHashCode() {
        static const int32_t key = GetCachedHashCode(typeid(T));
        return key;
    }
    // The key of a run-time type: made from the type's hash code the first time it is asked
    // for, then kept for the whole run. Distinct types always get distinct keys.
    static int32_t GetCachedHashCode(const std::type_info& type);

    // The key of the object's own run-time type, whatever T is; kMissing for null.
    template <class T>
    static int32_t GetCachedHasCode(const T* instance) {
        if (instance == nullptr) return kMissing;
        if constexpr (std::is_polymorphic_v<T>)
            return GetCachedHashCode(typeid(*instance));
        else
            return GetCachedHashCode<T>();
    }
    template <class T>
    static int32_t GetCachedHasCode(const std::shared_ptr<T>& instance) {
        return GetCachedHasCode(static_cast<const T*>(instance.get()));
    }

    // A readable name of the type, for log lines.
    static std::string NameOf(const std::type_info& type);
};

}  // namespace Halcyra::Extensions
