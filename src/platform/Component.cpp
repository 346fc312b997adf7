/*
 * Answers a component's owner as a handle, empty when there is none, and its class name as
 * readable text from run-time type information.
 */
#include "platform/Component.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/GameObject.h"

namespace hx {

ObjectRef Component::object() const {
    return owner_ ? owner_->ref() : ObjectRef{};
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc; free() accepts the null of a failed call.
    std::free(demangled);
    // Drop namespaces: "hx::SpriteRenderer" -> "SpriteRenderer".
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

} // namespace hx
