#include "framework/core/HashCodeTypeTool.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace Halcyra::Extensions {

namespace {

struct HashCodes {
    std::mutex mutex;
    std::unordered_map<std::type_index, int32_t> codes;
    std::unordered_set<int32_t> used;
};

HashCodes& Table() {
    // Leaked on purpose: keys must outlive every static object that might still ask for one.
    static HashCodes* table = new HashCodes();
    return *table;
}

}  // namespace

int32_t HashCodeTypeTool::GetCachedHashCode(const std::type_info& type) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto [it, inserted] = table.codes.try_emplace(std::type_index(type), kMissing);
    if (!inserted) return it->second;
    const uint64_t hash = type.hash_code();
    auto key = static_cast<uint32_t>(hash ^ (hash >> 32));
    // Two types whose hashes fold alike still get distinct keys; -1 stays free for "missing".
    while (static_cast<int32_t>(key) == kMissing || !table.used.insert(static_cast<int32_t>(key)).second)
        ++key;
    it->second = static_cast<int32_t>(key);
    return it->second;
}

std::string HashCodeTypeTool::NameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace Halcyra::Extensions
