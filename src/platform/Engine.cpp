/*
 * Owns the game objects in numbered slots and drives them through their life. Handles carry a slot
 * index and a generation, so a stale one resolves to null. An object entering the live scene has
 * its behaviours registered, woken and queued for their start; a frame then runs starts, fixed
 * steps, updates, routines, systems and rendering, and ends with queued destruction and a pending
 * scene change. Hooks may create or remove objects midway, so removed behaviours leave nulls in
 * the lists until a later clean-up.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/RoutineScheduler.h"

namespace hx {

namespace {
// The engine that handles resolve against; null when none is alive.
Engine* currentEngine = nullptr;
// Every engine alive, oldest first: the newest is current. An engine may die while a newer one lives
// (a test replacing its engine builds the new one first), so this is a list, not a chain.
std::uint32_t nextGeneration() {
    static std::uint32_t last = 0;
    if (++last == 0) last = 1; // 0 is never a live object's
    return last;
}

std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

double micros(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}
} // namespace

GameObject* ObjectRef::get() const {
    if (generation_ == 0 || !currentEngine) return nullptr;
    return currentEngine->resolve(*this);
}

Engine::Engine() : scheduler_(std::make_unique<RoutineScheduler>()) {
    liveEngines().push_back(this);
    currentEngine = this;
}

Engine::~Engine() {
    // Tear the world down while it is still current, so handles resolve during destruction.
    currentEngine = this;
    // Roots alone are collected: destroyNow() takes the children along, and a pointer to one would
    // dangle.
    std::vector<GameObject*> all;
    for (auto& s : slots_)
        if (s.object && !s.object->parent_) all.push_back(s.object.get());
    for (auto* o : all) destroyNow(*o);
    // The scheduler and the systems go after the objects, because destroyNow() calls both.
    scheduler_.reset();
    systems_.clear();
    slots_.clear();
    std::erase(liveEngines(), this);
    currentEngine = liveEngines().empty() ? nullptr : liveEngines().back();
}

Engine& Engine::current() {
    if (!currentEngine) {
        std::fputs("hexpop: no engine is running\n", stderr);
        std::abort();
    }
    return *currentEngine;
}

Engine* Engine::currentOrNull() {
    return currentEngine;
}

// A handle made by another engine may carry an index beyond this table, hence the range check.
GameObject* Engine::resolve(ObjectRef ref) const {
    if (ref.index_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.index_];
    return s.generation == ref.generation_ ? s.object.get() : nullptr;
}

// Gives the object its slot, handle and serial only. The caller decides whether it becomes a
// template or enters the live scene.
GameObject& Engine::allocate(std::string name) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = std::uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // Generations come from one counter for every engine: a handle kept from an engine that has gone
    // never matches an object of a newer one that happens to sit in the same slot.
    s.generation = nextGeneration();
    s.object.reset(new GameObject(*this, std::move(name)));
    s.object->self_ = ObjectRef(index, s.generation);
    s.object->serial_ = nextSerial_++;
    return *s.object;
}

GameObject& Engine::create(std::string name, GameObject* parent) {
    GameObject& o = allocate(std::move(name));
    // An object made under a template becomes part of that template: it is not registered and gets
    // no hooks.
    if (parent && parent->isTemplate_) {
        o.isTemplate_ = true;
        o.setParent(parent, false);
        return o;
    }
    // The parent comes first, since enterLive() derives the active flag from it.
    o.setParent(parent, false);
    enterLive(o);
    return o;
}

GameObject& Engine::createTemplate(std::string name) {
    GameObject& o = allocate(std::move(name));
    o.isTemplate_ = true;
    return o;
}

// Parents come before their children. enterLive() relies on this for the active flags, and
// destroyNow() walks the list backwards to reach children first.
void Engine::collectTree(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (auto* c : obj.children_) collectTree(*c, out);
}

void Engine::enterLive(GameObject& root) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    for (auto* o : tree) {
        o->isTemplate_ = false;
        o->live_ = true;
        ++liveCount_;
    }
    // Active flags first, without hooks; then the components learn they are live.
    for (auto* o : tree) {
        // The parent's flag is already settled: it stands earlier in the list or, for the root,
        // outside this tree.
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (o->activeInHierarchy_) ++activeCount_;
    }
    for (auto* o : tree)
        for (auto& c : o->components_) c->onAttach();
    // Registered before awake() runs, so that a setEnabled() inside a hook finds its entry to
    // switch.
    for (auto* o : tree)
        for (auto& c : o->components_)
            if (auto* b = c->asBehaviour()) registerBehaviour(*b);
    awakeTree(root);
}

void Engine::awakeTree(GameObject& root) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    for (auto* o : tree) {
        // Read at the object's turn, as the hooks of an earlier object may have deactivated this
        // one.
        if (!o->activeInHierarchy_ || !o->live_) continue;
        // By index with the size read again, because awake() may add components and so move the
        // vector's contents.
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = o->components_[i]->asBehaviour()) awakeBehaviour(*b);
    }
}

void Engine::awakeBehaviour(Behaviour& b) {
    // While a scene is being built, wake-ups wait in the order they were asked for;
    // processSceneLoad() calls this again once the build is done.
    if (awakeDeferral_ > 0) {
        pendingAwake_.push_back(&b);
        return;
    }
    if (!b.awoken_) {
        b.awoken_ = true;
        b.awake();
    }
    // Tested after awake(), which may have disabled the behaviour or deactivated its object. The
    // flag is set before the hook, so a nested activation does not call onEnable() twice.
    if (b.enabled_ && b.gameObject().activeInHierarchy_ && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.onEnable();
        // Still unset after an earlier start was skipped, so enabling the behaviour again gives it
        // another chance; once started, it is not queued again.
        if (!b.started_) queueStart(b);
    }
}

void Engine::behaviourActivated(Behaviour& b) {
    if (!b.gameObject().live_) return;
    awakeBehaviour(b);
}

void Engine::behaviourDeactivated(Behaviour& b) {
    // Pairs with onEnable(): destroying a behaviour that is already disabled does not call
    // onDisable() a second time.
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.onDisable();
    }
}

void Engine::registerBehaviour(Behaviour& b) {
    // A fresh serial is higher than those already listed, so the unsorted tail stays in serial
    // order, which entryOf() needs for its second search.
    b.serial_ = nextSerial_++;
    // Its order is read when it is sorted in.
    behaviours_.push_back({&b, 0, std::uint8_t(b.missingHooks_ | (b.enabled_ ? 0 : kSwitchedOff)), b.serial_});
    behavioursDirty_ = true;
}

namespace {
// Order -1 runs before 0 whatever the serials; with equal orders, serial 5 runs before 9. Serials
// differ, so there are no ties.
bool runsBefore(int orderA, std::uint64_t serialA, int orderB, std::uint64_t serialB) {
    return orderA != orderB ? orderA < orderB : serialA < serialB;
}
} // namespace

// The sorted part is searched by (order, serial); the part registered since the last sort is in serial
// order. Either way a destroyed object's behaviours are found without a scan of the whole list.
Engine::BehaviourEntry* Engine::entryOf(const Behaviour& b) {
    const auto mid = behaviours_.begin() + long(sortedCount_);
    // Compares with order_, the value stored at the last sort: executionOrder() may answer
    // differently by now and would lead the search astray.
    auto it = std::lower_bound(behaviours_.begin(), mid, b, [](const BehaviourEntry& e, const Behaviour& key) {
        return runsBefore(e.order, e.serial, key.order_, key.serial_);
    });
    if (it != mid && it->serial == b.serial_) return &*it;
    it = std::lower_bound(mid, behaviours_.end(), b.serial_,
                          [](const BehaviourEntry& e, std::uint64_t serial) { return e.serial < serial; });
    if (it != behaviours_.end() && it->serial == b.serial_) return &*it;
    return nullptr;
}

void Engine::behaviourSwitched(const Behaviour& b) {
    if (BehaviourEntry* e = entryOf(b); e && e->behaviour == &b) {
        if (b.enabled_) {
            // The run lists leave out switched-off entries, so switching one on makes them stale
            // and tells a running pass to look beyond its list. Switching off needs no rebuild,
            // because visitEntry() tests the bit.
            if (e->missingHooks & kSwitchedOff) {
                runLists_[0].valid = runLists_[1].valid = false;
                switchedOnInPass_ = true;
            }
            e->missingHooks &= std::uint8_t(~kSwitchedOff);
        } else
            e->missingHooks |= kSwitchedOff;
    }
}

void Engine::forgetBehaviour(Behaviour& b) {
    // Only the pointer is cleared. Order and serial stay, so the binary searches still work until
    // sortBehaviours() drops the entry.
    if (BehaviourEntry* e = entryOf(b); e && e->behaviour == &b) e->behaviour = nullptr;
    behavioursDirty_ = true;
    if (b.queuedStart_) {
        // Replaced by null rather than erased; runPendingStarts() drops the nulls when it takes
        // the batch.
        std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
        b.queuedStart_ = false;
    }
    if (!pendingAwake_.empty())
        std::replace(pendingAwake_.begin(), pendingAwake_.end(), &b, static_cast<Behaviour*>(nullptr));
}

// Drops the removed entries and merges the ones registered since the last sort into place.
void Engine::sortBehaviours() {
    // Closes the gaps while keeping the order, and counts the survivors of the sorted part. With
    // five entries, three of them sorted and the second removed, kept is 4 and sortedKept is 2, so
    // only the last two need sorting.
    std::size_t kept = 0, sortedKept = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i].behaviour) continue;
        if (i < sortedCount_) ++sortedKept;
        behaviours_[kept++] = behaviours_[i];
    }
    behaviours_.resize(kept);
    // The newcomers' orders are read now, after whatever set them up since they were made.
    for (std::size_t i = sortedKept; i < kept; ++i)
        behaviours_[i].behaviour->order_ = behaviours_[i].order = behaviours_[i].behaviour->executionOrder();
    auto before = [](const BehaviourEntry& a, const BehaviourEntry& b) {
        return runsBefore(a.order, a.serial, b.order, b.serial);
    };
    const auto mid = behaviours_.begin() + long(sortedKept);
    std::sort(mid, behaviours_.end(), before);
    std::inplace_merge(behaviours_.begin(), mid, behaviours_.end(), before);
    sortedCount_ = behaviours_.size();
    behavioursDirty_ = false;
    // The run lists hold positions, which have just moved.
    runLists_[0].valid = runLists_[1].valid = false;
}

void Engine::queueStart(Behaviour& b) {
    // A behaviour disabled and enabled again before its start is thus queued once.
    if (b.queuedStart_) return;
    b.queuedStart_ = true;
    pendingStart_.push_back(&b);
}

void Engine::runPendingStarts() {
    // A start() may create objects whose own starts are queued meanwhile. They run in further
    // batches before this returns, so they are not left for the next call.
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingStart_);
        // A behaviour destroyed before its start (its scene unloaded first) left a null behind.
        std::erase(batch, nullptr);
        std::vector<std::pair<int, Behaviour*>> ordered;
        ordered.reserve(batch.size());
        for (auto* b : batch) {
            // Cleared before the batch runs, so a behaviour switched off and on by another's
            // start() can be queued again; started_ keeps it from starting twice.
            b->queuedStart_ = false;
            ordered.push_back({b->executionOrder(), b});
        }
        // Equal orders keep the order in which they were queued.
        std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto [order, b] : ordered) {
            // One that is disabled by now is dropped unstarted; its next onEnable() puts it back
            // in the queue.
            if (!b || b->started_ || !b->isActiveAndEnabled() || b->gameObject().destroyPending_) continue;
            b->started_ = true;
            b->start();
        }
    }
}

void Engine::visitEntry(std::size_t i, void (Behaviour::*hook)(), std::uint8_t missingBit) {
    // This reference must not be used after the hook, which may grow the list and move its
    // entries; the entry is then fetched by index again.
    const BehaviourEntry& e = behaviours_[i];
    Behaviour* b = e.behaviour;
    if (!b || (e.missingHooks & (missingBit | kSwitchedOff)) || !b->started_ || !b->enabled_ ||
        !b->gameObject().activeInHierarchy_)
        return;
    (b->*hook)();
    // Still there (nothing destroyed it) and its hook was the empty one: never call it again.
    if (BehaviourEntry& now = behaviours_[i]; now.behaviour == b && (b->missingHooks_ & missingBit))
        now.missingHooks |= missingBit;
}

void Engine::forEachEnabled(void (Behaviour::*hook)(), std::uint8_t missingBit) {
    // Sorting happens before the pass, not during it, so the positions used below hold while hooks
    // register or remove behaviours.
    if (behavioursDirty_) sortBehaviours();
    RunList& run = runLists_[missingBit == Behaviour::kNoUpdate ? 0 : 1];
    // The list keeps the positions of entries that may still have this hook, so behaviours known
    // to lack it cost nothing in later passes.
    if (!run.valid) {
        run.entries.clear();
        for (std::size_t i = 0; i < behaviours_.size(); ++i)
            if (behaviours_[i].behaviour && !(behaviours_[i].missingHooks & (missingBit | kSwitchedOff)))
                run.entries.push_back(std::uint32_t(i));
        run.valid = true;
    }
    // By index: a hook may register new behaviours (they wait for the next pass) and so grow the list.
    const std::size_t n = behaviours_.size();
    switchedOnInPass_ = false;
    for (std::size_t k = 0; k < run.entries.size(); ++k) {
        const std::size_t i = run.entries[k];
        visitEntry(i, hook, missingBit);
        // Say entries 0, 4 and 7 are listed and 4 switches 5 on: the scan goes on with 5, 6 and 7.
        // Starting at i + 1, it repeats nothing; one switched on before position i waits for the
        // next pass.
        if (switchedOnInPass_) {
            // One that was left out may now be due later in this pass.
            for (std::size_t j = i + 1; j < n; ++j) visitEntry(j, hook, missingBit);
            break;
        }
    }
}

GameObject& Engine::cloneTree(const GameObject& original, GameObject* parent) {
    // This may grow the slot table, yet the original stays where it is, because slots hold
    // pointers to the objects.
    GameObject& copy = allocate(original.name_);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.isTemplate_ = true; // becomes live with the whole tree
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    // Copies the components without running hooks. Each clone gets its own owner and id here;
    // awake() and the rest follow in enterLive().
    for (auto& c : original.components_) {
        auto clone = c->clone();
        clone->takeOwner(&copy);
        copy.components_.push_back(std::move(clone));
    }
    copy.componentsChanged();
    // A handle, so the copy can outlive its original.
    copy.original_ = original.self_;
    copy.originalLayout_ = original.layout_;
    for (auto* child : original.children_) cloneTree(*child, &copy);
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    GameObject& copy = cloneTree(original, nullptr);
    if (parent && !parent->isTemplate_) {
        // Keep the template's local transform under the new parent.
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    copy.markTransformDirty();
    enterLive(copy);
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
    GameObject& copy = cloneTree(original, nullptr);
    // Set while the copy is still a root, so this is a position in the world. The rotation is
    // reset to 0, while the original's scale is kept.
    copy.localPosition_ = position;
    copy.localRotation_ = 0;
    copy.markTransformDirty();
    if (parent) copy.setParent(parent, true);
    // Comes last, so that awake() and onEnable() find the copy placed and under its parent.
    enterLive(copy);
    return copy;
}

void Engine::destroy(GameObject& obj, float delay) {
    // A delayed object is not marked, so lookups still find it until its time comes. At time 10, a
    // delay of 0.5 makes it due at 10.5.
    if (delay > 0) {
        delayedDestroy_.push_back({obj.ref(), time_ + double(delay)});
        return;
    }
    if (obj.destroyPending_) return;
    // Lookups such as find() skip the object from now on, but its memory stays until the queue is
    // processed, so pointers held during the frame remain usable.
    obj.destroyPending_ = true;
    destroyQueue_.push_back(obj.ref());
}

void Engine::destroy(ObjectRef obj, float delay) {
    if (GameObject* o = obj.get()) destroy(*o, delay);
}

void Engine::destroyComponent(Component& component) {
    if (!component.attached()) return;
    for (auto& q : componentQueue_)
        if (q.second == &component) return;
    // The owner's handle goes along so that processDestroyQueue() can tell that the owner is gone
    // before it touches the component.
    componentQueue_.push_back({component.object(), &component});
}

void Engine::destroyNow(GameObject& obj) {
    std::vector<GameObject*> tree;
    collectTree(obj, tree);
    // Children go before parents, and hooks run while the whole tree is still allocated.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        o->destroyPending_ = true;
        if (o->live_) {
            for (auto& c : o->components_)
                if (auto* b = c->asBehaviour()) {
                    behaviourDeactivated(*b);
                    // A behaviour that was never woken, such as one on an object that was never
                    // active, gets no onDestroy().
                    if (b->awoken_) b->onDestroy();
                }
        }
        // After the hooks, so that routines started by them are stopped as well.
        scheduler_->stopAllOfObject(o);
        eachSystem([&](EngineSystem& s) { s.onObjectDestroyed(*o); });
        if (o->live_)
            for (auto& c : o->components_) c->onDetach();
    }
    if (obj.parent_) obj.parent_->removeChild(&obj);
    obj.parent_ = nullptr;
    // Forget the behaviours before their memory goes.
    for (auto* o : tree)
        for (auto& c : o->components_)
            if (auto* b = c->asBehaviour()) forgetBehaviour(*b);
    for (auto* o : tree) {
        if (o->live_) --liveCount_;
        if (o->live_ && o->activeInHierarchy_) --activeCount_;
        Slot& s = slots_[o->self_.index_];
        o->children_.clear();
        // The object leaves its slot before its destructor runs, so handles to it already resolve
        // to null by then.
        auto doomed = std::move(s.object);
        s.generation = 0; // no handle resolves to an empty slot
        freeSlots_.push_back(o->self_.index_);
        doomed.reset();
    }
}

void Engine::processDestroyQueue() {
    for (auto& [ref, component] : componentQueue_) {
        GameObject* o = ref.get();
        if (!o) continue; // went with its object
        auto& list = o->components_;
        // Looks for the address in the owner's list first; the component is not dereferenced
        // unless it is still there.
        auto it = std::find_if(list.begin(), list.end(), [c = component](auto& p) { return p.get() == c; });
        if (it == list.end()) continue;
        if (auto* b = component->asBehaviour()) {
            behaviourDeactivated(*b);
            if (b->awoken_) b->onDestroy();
            scheduler_->stopAllOf(b);
            forgetBehaviour(*b);
        }
        if (o->live_) component->onDetach();
        // This frees the component, so its routines and list entries must be gone before.
        list.erase(it);
        o->componentsChanged();
    }
    componentQueue_.clear();
    // Those that are due join destroyQueue_ and die in this same call. The margin absorbs rounding
    // in the summed time.
    for (auto& d : delayedDestroy_)
        if (d.at <= time_ + 1e-9)
            if (GameObject* o = d.obj.get()) {
                destroy(*o);
                d.obj = {};
            }
    // Drops the entries just handed over and those whose object died some other way.
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.obj.alive(); });
    // An onDestroy() may queue further objects; the loop goes on until none are left. Handles skip
    // an object that went with its parent earlier in the batch.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectRef> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (GameObject* o = r.get()) destroyNow(*o);
    }
}

// Lookups answer in creation order, never in slot order: slots freed by an earlier scene are handed out
// again in the order that scene let go of them, so slot order would make a scene play differently after
// another one than it does in a fresh process.
bool Engine::createdBefore(const GameObject* a, const GameObject* b) {
    return a->serial_ < b->serial_;
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    // "Board/Cell/3" looks for an object named "Board" and asks it for "Cell/3". Without a slash
    // the whole text is the name.
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* best = nullptr;
    for (auto& s : slots_) {
        GameObject* o = s.object.get();
        if (!o || !o->live_ || !o->activeInHierarchy_ || o->destroyPending_ || o->name_ != first) continue;
        if (best && createdBefore(best, o)) continue;
        if (slash == std::string_view::npos) {
            best = o;
            continue;
        }
        // A namesake that lacks the child is passed over, so it cannot hide a later one that has
        // it.
        GameObject* c = o->findChild(nameOrPath.substr(slash + 1));
        if (c && c->activeInHierarchy_) best = o;
    }
    if (!best || slash == std::string_view::npos) return best;
    return best->findChild(nameOrPath.substr(slash + 1));
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* best = nullptr;
    for (auto& s : slots_) {
        GameObject* o = s.object.get();
        if (o && o->live_ && o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag &&
            (!best || createdBefore(o, best)))
            best = o;
    }
    return best;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& s : slots_) {
        GameObject* o = s.object.get();
        if (o && o->live_ && o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) out.push_back(o);
    }
    std::sort(out.begin(), out.end(), createdBefore);
    return out;
}

std::vector<GameObject*> Engine::findAllOnLayer(int layer) const {
    std::vector<GameObject*> out;
    for (auto& s : slots_) {
        GameObject* o = s.object.get();
        if (o && o->live_ && o->activeInHierarchy_ && !o->destroyPending_ && o->layer_ == layer) out.push_back(o);
    }
    std::sort(out.begin(), out.end(), createdBefore);
    return out;
}

// Unlike the lookups above, this includes inactive objects and those waiting to be destroyed.
std::vector<GameObject*> Engine::liveObjects() const {
    std::vector<GameObject*> out;
    for (auto& s : slots_)
        if (s.object && s.object->live_) out.push_back(s.object.get());
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->serial_ < b->serial_; });
    return out;
}

std::vector<GameObject*> Engine::templates() const {
    std::vector<GameObject*> out;
    // Objects inside a template carry the mark themselves, so children are listed as well as
    // roots.
    for (auto& s : slots_)
        if (s.object && s.object->isTemplate_ && !s.object->destroyPending_) out.push_back(s.object.get());
    std::sort(out.begin(), out.end(), createdBefore);
    return out;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (auto* o : liveObjects())
        if (!o->parent_) out.push_back(o);
    return out;
}

void Engine::registerTemplate(std::string path, GameObject& tmpl) {
    // Kept as a handle, so a template that has been destroyed is answered as null. Registering a
    // path again replaces its entry.
    templates_[std::move(path)] = tmpl.ref();
}

GameObject* Engine::templateByPath(std::string_view path) const {
    auto it = templates_.find(std::string(path));
    return it == templates_.end() ? nullptr : it->second.get();
}

void Engine::fixedStep() {
    using Clock = std::chrono::steady_clock;
    inFixed_ = true;
    const auto t0 = Clock::now();
    // Starts come first, so an object made in the previous step has started before its first
    // fixedUpdate().
    runPendingStarts();
    forEachEnabled(&Behaviour::fixedUpdate, Behaviour::kNoFixedUpdate);
    eachSystem([&](EngineSystem& s) { s.beforePhysicsStep(kFixedDeltaTime); });
    const auto t1 = Clock::now();
    eachSystem([&](EngineSystem& s) { s.physicsStep(kFixedDeltaTime); });
    // Raised before the waits run, so routines are resumed with the number of the step just
    // finished.
    ++stepCount_;
    const auto t2 = Clock::now();
    eachSystem([&](EngineSystem& s) { s.afterPhysicsStep(); });
    const auto t3 = Clock::now();
    scheduler_->runPhysicsStepWaits(stepCount_);
    const auto t4 = Clock::now();
    // Added up, because one frame may run several steps; frame() clears the sums.
    timings_.fixed += micros(t0, t1) + micros(t3, t4);
    timings_.physics += micros(t1, t2);
    timings_.contacts += micros(t2, t3);
    inFixed_ = false;
}

void Engine::frame(float dt) {
    using Clock = std::chrono::steady_clock;
    timings_ = {};
    const auto start = Clock::now();
    inFrame_ = true;
    ++frameCount_;
    events_.setFrame(frameCount_);
    deltaTime_ = dt;
    time_ += dt;
    runPendingStarts();
    // Time left over is carried to the next frame: were the step 0.02, a frame of 0.05 would run
    // two steps and keep 0.01. The small margin stops rounding from pushing a due step into the
    // next frame.
    fixedAccumulator_ += dt;
    while (fixedAccumulator_ >= double(kFixedDeltaTime) - 1e-7) {
        fixedAccumulator_ -= double(kFixedDeltaTime);
        fixedStep();
    }
    const auto t0 = Clock::now();
    // Again, for behaviours that the fixed steps created or enabled; they start before their first
    // update().
    runPendingStarts();
    forEachEnabled(&Behaviour::update, Behaviour::kNoUpdate);
    const auto t1 = Clock::now();
    scheduler_->runFrameWaits(frameCount_, time_);
    const auto t2 = Clock::now();
    eachSystem([&](EngineSystem& s) { s.lateFrame(dt); });
    const auto t3 = Clock::now();
    eachSystem([&](EngineSystem& s) { s.render(); });
    const auto t4 = Clock::now();
    scheduler_->runEndOfFrameWaits();
    // Destruction waits until updates, routines and rendering are over, and the scene change comes
    // last, when no pass is walking the lists.
    processDestroyQueue();
    processSceneLoad();
    const auto end = Clock::now();
    // The parts need not add up to the total: the starts run before the fixed steps count in the
    // total alone.
    timings_.update = micros(t0, t1);
    timings_.routines = micros(t1, t2);
    timings_.late = micros(t2, t3);
    timings_.render = micros(t3, t4);
    timings_.destroy = micros(t4, end);
    timings_.total = micros(start, end);
    inFrame_ = false;
}

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder build) {
    scenes_.push_back({buildIndex, std::move(name), std::move(build)});
}

bool Engine::loadScene(std::string_view name) {
    for (auto& s : scenes_)
        if (s.name == name) {
            // Only noted here. A later request made before the change replaces this one, and an
            // unknown name leaves it in place.
            pendingScene_ = &s;
            return true;
        }
    std::fprintf(stderr, "hexpop: there is no scene named '%.*s'\n", int(name.size()), name.data());
    return false;
}

bool Engine::loadScene(int buildIndex) {
    for (auto& s : scenes_)
        if (s.index == buildIndex) {
            pendingScene_ = &s;
            return true;
        }
    std::fprintf(stderr, "hexpop: there is no scene with build index %d\n", buildIndex);
    return false;
}

bool Engine::loadSceneNow(std::string_view name) {
    if (!loadScene(name)) return false;
    // The old scene is gone on return, so pointers to its objects must not be used after this
    // call.
    processSceneLoad();
    return true;
}

bool Engine::loadSceneNow(int buildIndex) {
    if (!loadScene(buildIndex)) return false;
    processSceneLoad();
    return true;
}

void Engine::unloadScene() {
    for (auto& s : slots_) {
        GameObject* o = s.object.get();
        // Marks the doomed roots, templates included, before the first hook runs, so that find()
        // does not return one of them to an onDestroy().
        if (o && !o->parent_ && !o->keepOnLoad_) o->destroyPending_ = true;
    }
    std::vector<GameObject*> doomed;
    for (auto& s : slots_) {
        GameObject* o = s.object.get();
        if (o && !o->parent_ && !o->keepOnLoad_) doomed.push_back(o);
    }
    std::sort(doomed.begin(), doomed.end(), [](GameObject* a, GameObject* b) { return a->serial_ < b->serial_; });
    // Handles, because a hook may bring about the end of a later object in the list.
    std::vector<ObjectRef> refs;
    for (auto* o : doomed) refs.push_back(o->ref());
    for (auto& r : refs)
        if (GameObject* o = r.get()) destroyNow(*o);
    std::erase_if(templates_, [](auto& entry) { return !entry.second.alive(); });
    eachSystem([&](EngineSystem& s) { s.onSceneUnloaded(); });
}

void Engine::processSceneLoad() {
    if (!pendingScene_) return;
    const SceneEntry* scene = pendingScene_;
    // Cleared before the build, so that a builder asking for another scene leaves a new request
    // for later.
    pendingScene_ = nullptr;
    // A scene's fixed steps fall on the same frames however long the engine ran before it.
    fixedAccumulator_ = 0;
    unloadScene();
    sceneName_ = scene->name;
    sceneIndex_ = scene->index;
    // Holds back awake() and onEnable() until the builder is done, so these hooks find the whole
    // scene in place.
    ++awakeDeferral_;
    scene->build(*this);
    --awakeDeferral_;
    std::vector<Behaviour*> awaking;
    // Taken out first; with the deferral over, objects created by these hooks wake at once. A
    // behaviour listed twice still wakes once, thanks to its flags.
    awaking.swap(pendingAwake_);
    for (auto* b : awaking)
        if (b && b->gameObject().live_ && b->gameObject().activeInHierarchy_) awakeBehaviour(*b);
    events_.add("scene_loaded", {{"scene", sceneName_}, {"index", sceneIndex_}});
}

void Engine::dontDestroyOnLoad(GameObject& obj) {
    // The mark goes on the root, since unloadScene() looks only there; the whole tree is kept with
    // it.
    obj.root()->keepOnLoad_ = true;
}

void Engine::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Walks a copy, because a hook may register behaviours and move the entries of the list.
    std::vector<Behaviour*> all;
    for (auto& e : behaviours_) all.push_back(e.behaviour);
    for (auto* b : all)
        if (b && b->isActiveAndEnabled()) b->onApplicationPause(paused);
}

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    systemLookup_.clear();
    // The engine owns the system. The returned reference survives later additions, because the
    // vector holds pointers.
    systems_.push_back(std::move(system));
    return *systems_.back();
}

} // namespace hx
