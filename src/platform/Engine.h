#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/EventLog.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace hx {

class RoutineScheduler;

// The running game world: the object slots, the current scene, time, the frame loop and the systems.
// One engine exists at a time; Engine::current() reaches it.
class Engine {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // --- objects -------------------------------------------------------------------------------
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // A template: kept outside the scene, never updated or found; copies are made with instantiate.
    GameObject& createTemplate(std::string name);
    // Copies the object tree with its components' current field values. The copy is live and active
    // as the original's active flag says; awake runs for every behaviour of the copy before returning.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, GameObject* parent = nullptr);
    // Deferred to the end of the frame (or after `delay` seconds of game time).
    void destroy(GameObject& obj, float delay = 0);
    void destroy(ObjectRef obj, float delay = 0);
    // Removes one component at the end of the frame (a physics body taken off a ball that settles).
    void destroyComponent(Component& component);
    GameObject* resolve(ObjectRef ref) const;

    // Scene-wide lookups see only live objects that are active in the hierarchy.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllOnLayer(int layer) const;
    template <class T> T* findObjectOfType() const {
        for (auto* o : liveObjects())
            if (o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    std::vector<GameObject*> liveObjects() const; // every live object, in creation order
    std::vector<GameObject*> roots() const;       // live root objects, in creation order
    std::vector<GameObject*> templates() const;   // every template object (and its children), in creation order
    std::size_t liveCount() const { return liveCount_; }
    std::size_t activeCount() const { return activeCount_; } // live and active in the hierarchy

    // Templates by resource path ("Prefabs/TargetStar").
    void registerTemplate(std::string path, GameObject& tmpl);
    GameObject* templateByPath(std::string_view path) const;

    // --- time ----------------------------------------------------------------------------------
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t physicsStepCount() const { return stepCount_; }
    bool inPhysicsStep() const { return inFixed_; }

    // --- the frame -----------------------------------------------------------------------------
    // Runs one frame of dt seconds: physics steps due, frame updates, routines, late systems, render,
    // end-of-frame routines, deferred destruction and scene loads.
    void frame(float dt);

    // Where the last frame's time went, in microseconds (steady clock). Physics is the world step
    // itself; contacts is the dispatch of contact hooks after it; fixed is fixedUpdate and the
    // physics-step routines; late covers tweens, animation, particles, UI and audio.
    struct FrameTimings {
        double fixed = 0, physics = 0, contacts = 0, update = 0, routines = 0, late = 0, render = 0, destroy = 0,
               total = 0;
    };
    const FrameTimings& lastFrameTimings() const { return timings_; }

    // --- scenes --------------------------------------------------------------------------------
    using SceneBuilder = std::function<void(Engine&)>;
    void registerScene(int buildIndex, std::string name, SceneBuilder build);
    // Deferred to the end of the frame. Returns false for an unknown scene.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Loads at once (start-up and tests; not from inside a frame).
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    void dontDestroyOnLoad(GameObject& obj);

    // --- app -----------------------------------------------------------------------------------
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void quit() { quitRequested_ = true; }
    // Something the game cannot go on with (a broken level file): remembered for the exit code; a
    // headless run stops, a window stays open so the player can read the message the game shows.
    void fail(std::string message) {
        exitCode_ = 1;
        failure_ = std::move(message);
        if (headless_) quitRequested_ = true;
    }
    int exitCode() const { return exitCode_; }
    const std::string& failureMessage() const { return failure_; }
    bool headless() const { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }
    bool quitRequested() const { return quitRequested_; }
    bool devMode() const { return devMode_; }
    void setDevMode(bool dev) { devMode_ = dev; }

    EventLog& events() { return events_; }

    // --- systems -------------------------------------------------------------------------------
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    // The first system that is a T. Asked many times a frame (the camera and the interface ask for the
    // renderer's size), so a found answer is kept per type: systems are only ever added, at the end,
    // so the first T stays the first T. Adding one forgets the answers (a missing T may now exist).
    template <class T> T* findSystem() const {
        const void* key = &systemKey<T>;
        for (const auto& [k, found] : systemLookup_)
            if (k == key) return static_cast<T*>(found);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                systemLookup_.push_back({key, t});
                return t;
            }
        return nullptr;
    }
    template <class T> T& system() {
        if (auto* t = findSystem<T>()) return *t;
        return static_cast<T&>(addSystem(std::make_unique<T>()));
    }

    RoutineScheduler& scheduler() { return *scheduler_; }

private:
    friend class GameObject;
    friend class Behaviour;

    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 0; // of the object in the slot; 0 while the slot is empty
    };

    GameObject& allocate(std::string name);
    void enterLive(GameObject& root);
    void awakeTree(GameObject& root);
    void awakeBehaviour(Behaviour& b);
    void behaviourActivated(Behaviour& b);
    void behaviourDeactivated(Behaviour& b);
    void behaviourSwitched(const Behaviour& b); // its enabled flag changed: the frame passes learn it
    void queueStart(Behaviour& b);
    void runPendingStarts();
    void registerBehaviour(Behaviour& b);
    void destroyNow(GameObject& obj);
    void collectTree(GameObject& obj, std::vector<GameObject*>& out);
    void processDestroyQueue();
    void processSceneLoad();
    void unloadScene();
    GameObject& cloneTree(const GameObject& original, GameObject* parent);
    void fixedStep();
    static bool createdBefore(const GameObject* a, const GameObject* b);
    void forEachEnabled(void (Behaviour::*hook)(), std::uint8_t missingBit);
    // By index, not by iterator: a hook may add a system (the first canvas or particle effect of a run).
    template <class F> void eachSystem(F&& f) {
        for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveCount_ = 0;
    std::size_t activeCount_ = 0;
    std::uint64_t nextSerial_ = 1;

    // Enabled-or-not behaviours of live objects, sorted by (execution order, serial) up to sortedCount_;
    // later ones were registered since the last sort, in serial order. A removed one leaves a null
    // behind with its keys, so it is found by binary search and the list is never scanned for it.
    // The hooks a behaviour lacks are kept here too: the frame passes skip it without touching it.
    // A switched-off behaviour is marked in its entry as well (kSwitchedOff beside the missing hooks), so
    // the passes skip the many disabled ones without reaching into them.
    struct BehaviourEntry {
        Behaviour* behaviour;
        int order;
        std::uint8_t missingHooks;
        std::uint64_t serial;
    };
    static constexpr std::uint8_t kSwitchedOff = 0x80;
    std::vector<BehaviourEntry> behaviours_;
    std::size_t sortedCount_ = 0;
    bool behavioursDirty_ = false;
    // For each frame pass (update, fixed update) the entries it may call, in update order: those whose
    // entry marks neither the hook missing nor the behaviour switched off. Made again after a sort or
    // once a behaviour is switched on; one switched on during a pass sends the rest of that pass back
    // to the whole list, so it is called in the same pass as before.
    struct RunList {
        std::vector<std::uint32_t> entries;
        bool valid = false;
    };
    RunList runLists_[2];
    bool switchedOnInPass_ = false;
    void visitEntry(std::size_t i, void (Behaviour::*hook)(), std::uint8_t missingBit);
    void sortBehaviours();
    BehaviourEntry* entryOf(const Behaviour& b);
    void forgetBehaviour(Behaviour& b);
    std::vector<Behaviour*> pendingStart_;
    int awakeDeferral_ = 0;
    std::vector<Behaviour*> pendingAwake_;

    struct DelayedDestroy {
        ObjectRef obj;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<std::pair<ObjectRef, Component*>> componentQueue_;

    std::unordered_map<std::string, ObjectRef> templates_;

    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder build;
    };
    std::vector<SceneEntry> scenes_;
    const SceneEntry* pendingScene_ = nullptr;
    std::string sceneName_;
    int sceneIndex_ = -1;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    template <class T> static constexpr char systemKey = 0; // its address names the type T
    // findSystem's answers: the type's key and the system as the T it was asked for (a void* that
    // came from a T*, so it converts back without any adjustment going wrong).
    mutable std::vector<std::pair<const void*, void*>> systemLookup_;
    std::unique_ptr<RoutineScheduler> scheduler_;
    EventLog events_;

    double time_ = 0;
    float deltaTime_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t stepCount_ = 0;
    bool inFixed_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool devMode_ = false;
    bool headless_ = true;
    int exitCode_ = 0;
    std::string failure_;
    bool inFrame_ = false;
    FrameTimings timings_;
};

} // namespace hx
