#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ObjectRef.h"

namespace hx {

class Behaviour;
class GameObject;

// Anything attached to a scene object. Components are copied with their current field values when a
// template is copied, so their copy constructors must copy only what belongs to the component.
class Component {
public:
    Component() = default;
    Component(const Component&) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    ObjectRef object() const;
    bool attached() const { return owner_ != nullptr; }
    // A number given when the component is attached, never reused while the program runs; 0 before.
    // A copy gets its own number when it is attached to its own object.
    std::uint64_t componentId() const { return id_; }

    // The same as dynamic_cast<Behaviour*>(this), without the cast: the engine asks it of every
    // component it creates, enters, awakes and destroys.
    Behaviour* asBehaviour() const { return behaviour_; }

    virtual std::unique_ptr<Component> clone() const = 0;
    virtual std::string typeName() const;

    // Engine hooks. onAttach: the object has entered the live scene (never called on templates).
    // onDetach: the object is about to be destroyed. onActiveChanged: active-in-hierarchy flipped.
    virtual void onAttach() {}
    virtual void onDetach() {}
    virtual void onActiveChanged(bool /*active*/) {}
    // Extra fields for `dump objects`.
    virtual void dumpFields(nlohmann::json& /*out*/) const {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    Behaviour* behaviour_ = nullptr; // this, when it is one
    void takeOwner(GameObject* owner) {
        owner_ = owner;
        id_ = ++lastId_;
    }
    GameObject* owner_ = nullptr;
    std::uint64_t id_ = 0;
    static inline std::uint64_t lastId_ = 0;
};

// Gives a component type its copy-based clone().
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace hx

namespace hx {
template <class T>
Ref<T>::Ref(T* component)
    : object_(component ? component->object() : ObjectRef{}), component_(component),
      componentId_(component ? component->Component::componentId() : 0) {}
} // namespace hx
