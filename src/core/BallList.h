#pragma once
#include <algorithm>
#include <vector>

#include "platform/ObjectRef.h"

namespace hx {
class GameObject;
}

// Lists of balls are plain lists of scene objects, and membership is by identity: the entry refers
// to that very object (a list may hold one ball twice; a null object is in no list).
inline bool findInArray(const std::vector<hx::ObjectRef>& list, const hx::GameObject* obj) {
    return obj && std::any_of(list.begin(), list.end(), [&](const hx::ObjectRef& r) { return r.get() == obj; });
}
