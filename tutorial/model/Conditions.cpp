/*
 * Describes a condition by its run-time class, since typeid on a polymorphic object gives the
 * derived type.
 */
#include "tutorial/model/Conditions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Boltwick::Tasks {

std::string Condition::GetTextInfo() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace Boltwick::Tasks
