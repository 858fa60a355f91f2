#pragma once
// Non-public fields by name, for builders that set up components by field name. C++ has no
// reflection: a class shows its fields through an explicit table, declared at the end of the
// class (where its private members can be named), with the class whose table is searched next:
//
//     static inline const bool fieldsShown_ = Halcyra::Extensions::ReflectionExtensions::ShowFields<
//         CarDamage, CarPart>({
//         Halcyra::Extensions::ReflectionExtensions::Field("_health", &CarDamage::_health),
//         Halcyra::Extensions::ReflectionExtensions::Setter<CarDamage, Engine::Material*>(
//             "_material", [](CarDamage& d, Engine::Material* m) { d._material = m; }),
//     });
//
// Values travel in std::any and must hold exactly the field's type. Objects are engine objects
// (components and assets). Tables are filled before main and only read afterwards.
#include <any>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"

namespace Halcyra::Extensions {

// One named field of a class. Fields shown through a setter alone cannot be read.
class FieldInfo {
public:
    using Setter = std::function<bool(Engine::Object&, const std::any&)>;
    using Getter = std::function<std::any(const Engine::Object&)>;

    FieldInfo(std::string name, std::type_index declaringType, std::type_index fieldType, Setter setter,
              Getter getter)
        : name_(std::move(name)),
          declaringType_(declaringType),
          fieldType_(fieldType),
          setter_(std::move(setter)),
          getter_(std::move(getter)) {}

    const std::string& Name() const { return name_; }
    std::type_index DeclaringType() const { return declaringType_; }
    std::type_index FieldType() const { return fieldType_; }
    bool CanRead() const { return static_cast<bool>(getter_); }

    // Sets the field on obj. False, with an error line and nothing changed, when obj is not of
    // the declaring class or value does not hold the field's type.
    bool SetValue(Engine::Object& obj, const std::any& value) const;
    // The field's value on obj; empty when obj is not of the declaring class or the field cannot
    // be read.
    std::any GetValue(const Engine::Object& obj) const;

private:
    std::string name_;
    std::type_index declaringType_;
    std::type_index fieldType_;
    Setter setter_;
    Getter getter_;
};

class ReflectionExtensions {
public:
    // The field called fieldName that the class shows; when it has none, the same search in the
    // class it names next, and so on up the chain. Null when no class of the chain has it (or the
    // class shows no table).
    static const FieldInfo* GetPrivateField(std::type_index type, std::string_view fieldName);
    // The same search from obj's run-time class; a class without a table of its own starts at the
    // nearest class above it that has one. Null for a null obj.
    static const FieldInfo* GetPrivateField(const Engine::Object* obj, std::string_view fieldName);
    // Sets the field when the search on obj finds it; otherwise nothing.
    static void SetPrivateFieldValue(Engine::Object* obj, std::string_view fieldName, const std::any& value);

    // ---- tables ----

    // Records the table of C; Base is the class searched next (void: none). A second table for
    // C replaces the first. Returns true, for use as a static initialiser.
    template <class C, class Base = void>
    static bool ShowFields(std::initializer_list<FieldInfo> fields) {
        static_assert(std::is_base_of_v<Engine::Object, C>, "fields are shown on engine objects");
        std::optional<std::type_index> base;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, C>, "the next class must be a base of C");
            base = std::type_index(typeid(Base));
        }
        AddTable(
            typeid(C), base, [](const Engine::Object& o) { return dynamic_cast<const C*>(&o) != nullptr; },
            fields);
        return true;
    }

    // A field read and written through a member pointer.
    template <class C, class V>
    static FieldInfo Field(std::string name, V C::*member) {
        return FieldInfo(
            std::move(name), typeid(C), typeid(V),
            [member](Engine::Object& o, const std::any& value) {
                auto* target = dynamic_cast<C*>(&o);
                const V* v = std::any_cast<V>(&value);
                if (target == nullptr || v == nullptr) return false;
                target->*member = *v;
                return true;
            },
            [member](const Engine::Object& o) -> std::any {
                const auto* target = dynamic_cast<const C*>(&o);
                if (target == nullptr) return {};
                return std::any(target->*member);
            });
    }
    // A field written through a setter of the class's own.
    template <class C, class V>
    static FieldInfo Setter(std::string name, std::function<void(C&, V)> set) {
        return FieldInfo(std::move(name), typeid(C), typeid(V),
                         [set = std::move(set)](Engine::Object& o, const std::any& value) {
                             auto* target = dynamic_cast<C*>(&o);
                             const V* v = std::any_cast<V>(&value);
                             if (target == nullptr || v == nullptr) return false;
                             set(*target, *v);
                             return true;
                         },
                         {});
    }

private:
    static void AddTable(std::type_index type, std::optional<std::type_index> base,
                         std::function<bool(const Engine::Object&)> isInstance,
                         std::initializer_list<FieldInfo> fields);
};

}  // namespace Halcyra::Extensions
