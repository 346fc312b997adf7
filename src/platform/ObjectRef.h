#pragma once
#include <cstdint>
#include <functional>

namespace hx {

class GameObject;

// A checked handle to a scene object: an index into the engine's object slots plus the slot's generation.
// Once the object is destroyed the handle resolves to nothing and compares equal to a default (none) handle.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}

    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    // Two handles are equal when they resolve to the same live object, or both to nothing.
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }
    friend bool operator==(const ObjectRef& a, std::nullptr_t) { return a.get() == nullptr; }

    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

private:
    friend class Engine;
    ObjectRef(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0; // generation 0 is never used by a live object
};

// Whether the component numbered `componentId` is still on the live object `object`.
bool holdsComponent(const ObjectRef& object, std::uint64_t componentId);

// A checked handle to a component: resolves to nothing once its object is destroyed or the component is
// removed from it. The component is found again by its number, never through the stored pointer, so a
// removed component's memory is not touched (and a new component at the same address is not mistaken
// for it).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* component);
    T* get() const { return holdsComponent(object_, componentId_) ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return object_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
    std::uint64_t componentId_ = 0; // Component::componentId() when the handle was made
};

} // namespace hx

template <> struct std::hash<hx::ObjectRef> {
    std::size_t operator()(const hx::ObjectRef& r) const noexcept {
        // Both halves count where size_t is 32 bits too (the hash of a 64-bit number folds them).
        return std::hash<std::uint64_t>{}((std::uint64_t(r.index()) << 32) ^ r.generation());
    }
};
