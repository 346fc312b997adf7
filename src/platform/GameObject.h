#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace hx {

class Engine;

// A scene object: name, tag, layer, active flag, parent and ordered children, a 2D transform (position
// with a z for depth, rotation about the view axis in degrees, scale) and an ordered list of components.
// Objects are created, copied and destroyed through the Engine.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    ObjectRef ref() const { return self_; }
    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    bool destroyPending() const { return destroyPending_; }
    // Increases with every object made: earlier objects have smaller numbers.
    std::uint64_t creationSerial() const { return serial_; }

    // Hierarchy. Children keep their order; setParent appends at the end.
    GameObject* parent() const { return parent_; }
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    GameObject* child(int i) const { return children_.at(std::size_t(i)); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // A direct child by name, or a path "A/B/C" below this object; finds inactive children too.
    GameObject* findChild(std::string_view nameOrPath) const;
    GameObject* root();

    // Transform.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float degrees);
    Vec3 lossyScale() const;
    // The cosine and sine of rotation(), remembered until the world rotation changes: every child of a
    // turning field and every point it transforms reuses them.
    Rotation2 worldTurn() const;
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Bumped whenever the world transform may have changed (own or an ancestor's change).
    std::uint32_t transformVersion() const { return transformVersion_; }
    // Bumped whenever any object's transform or layer changes: lets systems skip a scan when nothing moved.
    static std::uint64_t transformEpoch() { return transformEpoch_; }

    // Components, in the order they were added.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& attach(std::unique_ptr<Component> component);
    // The first component that is a T. Answers are remembered per type until the list changes: the
    // game asks the same few questions of thousands of balls every frame. A copy whose list is still
    // the one it was copied with takes the answer of its original, which asked the question only once.
    template <class T> T* getComponent() const {
        const int i = componentIndex<T>();
        if (i < 0) return nullptr;
        Component* c = components_[std::size_t(i)].get();
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    template <class T> static constexpr char componentKey = 0; // its address names the type T
    // Where the first T sits in the component list, or -1.
    template <class T> int componentIndex() const {
        const void* key = &componentKey<T>;
        for (const auto& [k, index] : lookup_)
            if (k == key) return index;
        int found = -1;
        if (const GameObject* original = sameLayoutOriginal())
            found = original->componentIndex<T>();
        else
            for (std::size_t i = 0; i < components_.size(); ++i)
                if (dynamic_cast<T*>(components_[i].get())) {
                    found = int(i);
                    break;
                }
        lookup_.push_back({key, found});
        return found;
    }
    // The object this one was copied from, while both still hold the components of that moment.
    const GameObject* sameLayoutOriginal() const;
    void componentsChanged() {
        lookup_.clear();
        ++layout_;
        original_ = {};
    }

    friend class Engine;
    friend class Behaviour;
    friend class RoutineScheduler;
    GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    void markTransformDirty();
    void updateWorld() const;
    void refreshActive(bool parentActive);
    void removeChild(GameObject* child);

    Engine* engine_;
    ObjectRef self_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // becomes true when the object enters the live scene active
    bool isTemplate_ = false;
    bool live_ = false; // part of the running scene (not a template, not destroyed)
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    std::uint64_t serial_ = 0;
    int routineCount_ = 0; // routines started by its behaviours and not yet freed (never too few)

    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const void*, int>> lookup_; // getComponent's answers by type
    std::uint32_t layout_ = 0;                                // bumped whenever the component list changes
    ObjectRef original_;                                      // copied from, with that one's layout_ at the time
    std::uint32_t originalLayout_ = 0;

    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    mutable Vec3 worldPosition_;
    mutable float worldRotation_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable std::uint32_t turnBits_ = 0; // the bits of the world rotation worldTurn_ was made for
    mutable Rotation2 worldTurn_;        // of a rotation of +0 degrees
    std::uint32_t transformVersion_ = 1;
    static inline std::uint64_t transformEpoch_ = 1;
};

} // namespace hx
