/*
 * Keeps a registry of field tables keyed by class and looks fields up by name through it. AddTable
 * fills the registry; a lookup on an object first picks a starting class with StartFor, then walks
 * from table to table along the base links. The FieldInfo found does the typed read or write
 * through its stored functions. All lookups share the one registry behind R().
 */
#include "framework/extensions/ReflectionExtensions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace Halcyra::Extensions {
namespace {

struct Table {
    std::optional<std::type_index> base;
    // Tells whether an object belongs to this table's class, which a type_index alone cannot
    // answer for derived classes.
    std::function<bool(const Engine::Object&)> isInstance;
    std::vector<FieldInfo> fields;
};

struct Registry {
    std::unordered_map<std::type_index, Table> tables;
    // Registration order, for a stable choice among unrelated classes.
    std::vector<std::type_index> order;
};

Registry& R() {
    // Created on first use, so static initialisers in any source file can add tables whatever
    // order they run in, and never deleted, so it outlasts other statics at exit.
    static Registry* registry = new Registry();
    return *registry;
}

const Table* Find(std::type_index type) {
    auto& tables = R().tables;
    auto it = tables.find(type);
    return it == tables.end() ? nullptr : &it->second;
}

// True when the chain of tables from `from` reaches `type`.
bool ChainReaches(std::type_index from, std::type_index type) {
    // The bound ends the walk if the links form a circle, as when a class names itself as its
    // base.
    for (int guard = 0; guard < 256; ++guard) {
        if (from == type) return true;
        const Table* table = Find(from);
        if (table == nullptr || !table->base) return false;
        from = *table->base;
    }
    return false;
}

// The class to start from for obj: its own when it has a table, else the most derived class
// with a table that obj belongs to.
std::optional<std::type_index> StartFor(const Engine::Object& obj) {
    const std::type_index own(typeid(obj));
    if (Find(own) != nullptr) return own;
    // Say B derives from A, both have tables and obj is of a class below B without one. If A comes
    // first, B replaces it because B's chain reaches A; if B comes first, A's chain does not reach
    // B and B stays. Between classes not linked by a chain, the first registered wins.
    std::optional<std::type_index> best;
    for (const auto& type : R().order) {
        const Table* table = Find(type);
        if (table == nullptr || !table->isInstance(obj)) continue;
        // A class that lies above the best so far is less derived.
        if (!best || (ChainReaches(type, *best) && type != *best)) best = type;
    }
    return best;
}

std::string NameOf(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it must be freed here; on failure the
    // pointer is null and free does nothing.
    std::free(demangled);
    return name;
}

}  // namespace

bool FieldInfo::SetValue(Engine::Object& obj, const std::any& value) const {
    // The setter itself checks the object's class and the value's type, and reports a mismatch by
    // returning false.
    if (setter_ && setter_(obj, value)) return true;
    Engine::Log::Error(fmt::format(
        "[ReflectionExtensions] cannot set {} on {}: it takes {}, the value holds {}", name_,
        NameOf(typeid(obj)), NameOf(fieldType_), value.has_value() ? NameOf(value.type()) : "nothing"));
    return false;
}

std::any FieldInfo::GetValue(const Engine::Object& obj) const {
    if (!getter_) return {};
    return getter_(obj);
}

// The nearest class wins when two in the chain show the same name. The pointer leads into the
// stored table: adding other classes leaves it valid, but replacing this class's table ends it.
const FieldInfo* ReflectionExtensions::GetPrivateField(std::type_index type, std::string_view fieldName) {
    std::optional<std::type_index> next = type;
    for (int guard = 0; next && guard < 256; ++guard) {
        const Table* table = Find(*next);
        if (table == nullptr) return nullptr;
        for (const auto& field : table->fields)
            if (field.Name() == fieldName) return &field;
        next = table->base;
    }
    return nullptr;
}

const FieldInfo* ReflectionExtensions::GetPrivateField(const Engine::Object* obj,
                                                       std::string_view fieldName) {
    if (obj == nullptr) return nullptr;
    auto start = StartFor(*obj);
    return start ? GetPrivateField(*start, fieldName) : nullptr;
}

void ReflectionExtensions::SetPrivateFieldValue(Engine::Object* obj, std::string_view fieldName,
                                                const std::any& value) {
    // A found field implies a non-null obj, so the dereference holds. An unknown name passes
    // silently, whereas a value of the wrong type is logged by SetValue.
    if (const FieldInfo* field = GetPrivateField(obj, fieldName)) field->SetValue(*obj, value);
}

void ReflectionExtensions::AddTable(std::type_index type, std::optional<std::type_index> base,
                                    std::function<bool(const Engine::Object&)> isInstance,
                                    std::initializer_list<FieldInfo> fields) {
    auto& r = R();
    // A class enters the order once; replacing its table keeps its first place.
    if (r.tables.find(type) == r.tables.end()) r.order.push_back(type);
    r.tables.insert_or_assign(type, Table{base, std::move(isInstance), std::vector<FieldInfo>(fields)});
}

}  // namespace Halcyra::Extensions
