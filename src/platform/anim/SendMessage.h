#pragma once
#include <string_view>

namespace hx {

class GameObject;

// Calls the named operation on every behaviour of the object, in component order; returns how many
// accepted it. Used for completion messages and animation events sent to an object.
int sendMessage(GameObject& obj, std::string_view operation);

} // namespace hx
