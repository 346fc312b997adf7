#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

using namespace hx;

namespace {

std::vector<std::string>* trace = nullptr;
void note(std::string s) {
    if (trace) trace->push_back(std::move(s));
}

struct TraceFixture : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    void SetUp() override { trace = &log; }
    void TearDown() override { trace = nullptr; }
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

struct Hooks : ComponentOf<Hooks, Behaviour> {
    std::string id = "h";
    int updates = 0;
    void awake() override { note(id + ".awake"); }
    void onEnable() override { note(id + ".enable"); }
    void start() override { note(id + ".start"); }
    void update() override { ++updates; }
    void onDisable() override { note(id + ".disable"); }
    void onDestroy() override { note(id + ".destroy"); }
};

struct Ordered : ComponentOf<Ordered, Behaviour> {
    std::string id;
    int order = 0;
    int executionOrder() const override { return order; }
    void start() override { note(id + ".start"); }
};

struct Waiter : ComponentOf<Waiter, Behaviour> {
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    Routine physicsWait() {
        note("begin");
        co_await NextPhysicsStep{};
        note("after-step");
    }
    Routine tinyWait(float s) {
        co_await WaitSeconds{s};
        note("seconds");
    }
    Routine endOfFrame() {
        co_await EndOfFrame{};
        note("eof");
        co_await EndOfFrame{};
        note("eof2");
    }
    Routine forever(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    Routine inner() {
        note("inner-begin");
        co_await NextFrame{};
        note("inner-end");
    }
    Routine outer() {
        co_await inner();
        note("outer-after");
    }
};

} // namespace

TEST_F(TraceFixture, LifecycleRunsAwakeEnableThenStartBeforeFirstUpdate) {
    GameObject& o = engine.create("a");
    auto& h = o.addComponent<Hooks>();
    EXPECT_EQ(log, (std::vector<std::string>{"h.awake", "h.enable"}));
    EXPECT_EQ(h.updates, 0);
    frames(1);
    EXPECT_EQ(log.back(), "h.start");
    EXPECT_EQ(h.updates, 1);
    h.setEnabled(false);
    frames(2);
    EXPECT_EQ(h.updates, 1);
    EXPECT_EQ(log.back(), "h.disable");
    engine.destroy(o);
    EXPECT_EQ(log.back(), "h.disable"); // destruction is deferred to the end of the frame
    frames(1);
    EXPECT_EQ(log.back(), "h.destroy");
}

TEST_F(TraceFixture, DisabledBehaviourNeverStartsUntilEnabled) {
    GameObject& o = engine.create("a");
    auto& h = o.addComponent<Hooks>();
    h.setEnabled(false);
    frames(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.start"), 0);
    h.setEnabled(true);
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.start"), 1);
}

TEST_F(TraceFixture, StartOrderFollowsExecutionOrderThenCreation) {
    // Created in the "wrong" order on purpose.
    auto mk = [&](std::string id, int order) {
        auto& b = engine.create(id).addComponent<Ordered>();
        b.id = id;
        b.order = order;
    };
    mk("creator", 30);
    mk("main", 20);
    mk("play", 10);
    mk("other", 20);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"play.start", "main.start", "other.start", "creator.start"}));
}

struct OrderedUpdater : ComponentOf<OrderedUpdater, Behaviour> {
    std::string id;
    int order = 0;
    int executionOrder() const override { return order; }
    void update() override { note(id); }
};

// Behaviours made on different frames sit partly in the sorted update order and partly among the
// newcomers not yet merged in; destroying some of each must stop exactly those and keep the others in
// (order, creation) order, with behaviours that have no update of their own mixed in.
TEST_F(TraceFixture, UpdatesKeepTheirOrderWhileBehavioursComeAndGo) {
    std::vector<GameObject*> made;
    auto mk = [&](std::string id, int order) {
        GameObject& o = engine.create(id);
        o.addComponent<Ordered>().id = id + "-quiet"; // no update: skipped, never logged
        auto& u = o.addComponent<OrderedUpdater>();
        u.id = id;
        u.order = order;
        made.push_back(&o);
    };
    mk("a", 5);
    mk("b", 1);
    mk("c", 5);
    mk("d", 3);
    frames(2); // a-d sorted in
    mk("e", 1);
    mk("f", 5);
    mk("g", 0);
    engine.destroy(*made[0]); // a: sorted
    engine.destroy(*made[5]); // f: a newcomer
    frames(1);
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"g", "b", "e", "d", "c"}));
    engine.destroy(*made[4]); // e, merged in by now
    engine.destroy(*made[1]); // b
    mk("h", 3);
    frames(1);
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"g", "d", "h", "c"}));
}

// One behaviour switching another on or off in the middle of a frame pass: one later in the order is
// called in that same pass (or not, when switched off), one earlier waits for the next frame; the
// fixed-step pass alike. A behaviour that says its updates are over is not called again.
struct Switcher : ComponentOf<Switcher, Behaviour> {
    std::string id;
    int order = 0;
    Behaviour* other = nullptr;
    bool turnOn = true;
    bool inFixed = false;
    int executionOrder() const override { return order; }
    void update() override {
        note(id);
        if (other && !inFixed) other->setEnabled(turnOn), other = nullptr;
    }
    void fixedUpdate() override {
        note(id + ".fixed");
        if (other && inFixed) other->setEnabled(turnOn), other = nullptr;
    }
};

struct StopsAfterTwo : ComponentOf<StopsAfterTwo, Behaviour> {
    int updates = 0;
    void update() override {
        if (++updates == 2) stopUpdates();
    }
};

TEST_F(TraceFixture, BehavioursSwitchedDuringAPassFollowTheUpdateOrder) {
    struct Case {
        const char* name;
        bool inFixed;
        bool turnOn;
        int targetOrder; // the switcher sits at order 5
        std::vector<std::string> firstFrame;
    };
    const Case cases[] = {
        {"on, later in the order", false, true, 9, {"s", "t"}},
        {"on, earlier in the order", false, true, 1, {"s"}},
        {"off, later in the order", false, false, 9, {"s"}},
        {"on during the fixed step, later", true, true, 9, {"s.fixed", "t.fixed"}},
        {"on during the fixed step, earlier", true, true, 1, {"s.fixed"}},
    };
    for (const Case& c : cases) {
        Engine e;
        std::vector<std::string> seen;
        trace = &seen;
        auto& t = e.create("t").addComponent<Switcher>();
        t.id = "t";
        t.order = c.targetOrder;
        auto& s = e.create("s").addComponent<Switcher>();
        s.id = "s";
        s.order = 5;
        e.frame(1.f / 60); // both started and sorted in
        t.setEnabled(!c.turnOn);
        e.frame(1.f / 60);
        s.other = &t;
        s.turnOn = c.turnOn;
        s.inFixed = c.inFixed;
        seen.clear();
        e.frame(1.f / 60);
        std::vector<std::string> got;
        for (const std::string& n : seen)
            if ((n.find(".fixed") != std::string::npos) == c.inFixed) got.push_back(n);
        EXPECT_EQ(got, c.firstFrame) << c.name;
        seen.clear();
        e.frame(1.f / 60);
        const bool tCalled = std::count(seen.begin(), seen.end(), c.inFixed ? "t.fixed" : "t") > 0;
        EXPECT_EQ(tCalled, c.turnOn) << c.name << ": the next frame";
        trace = &log;
    }
}

TEST_F(TraceFixture, ABehaviourThatStopsItsUpdatesIsNotCalledAgain) {
    auto& b = engine.create("b").addComponent<StopsAfterTwo>();
    frames(5);
    EXPECT_EQ(b.updates, 2);
    b.setEnabled(false);
    b.setEnabled(true);
    frames(2);
    EXPECT_EQ(b.updates, 2) << "switching it off and on again does not bring its updates back";
}

// A copy answers getComponent from its original while both hold the components they had when it was
// made, and from its own list once either list changed or the original is gone; always with its own.
TEST_F(TraceFixture, CopiesFindTheirOwnComponentsWhateverHappensToTheOriginal) {
    GameObject& tmpl = engine.createTemplate("t");
    tmpl.addComponent<Hooks>();
    tmpl.addComponent<Ordered>();
    ASSERT_NE(tmpl.getComponent<Ordered>(), nullptr); // the original has answered already
    GameObject& a = engine.instantiate(tmpl);
    EXPECT_EQ(a.getComponent<Ordered>(), a.components()[1].get());
    EXPECT_EQ(a.getComponent<Behaviour>(), a.components()[0].get());
    tmpl.addComponent<Waiter>(); // the original changed (and answers for it): a has no Waiter all the same
    ASSERT_NE(tmpl.getComponent<Waiter>(), nullptr);
    EXPECT_EQ(a.getComponent<Waiter>(), nullptr);
    GameObject& b = engine.instantiate(tmpl);
    EXPECT_EQ(b.getComponent<Waiter>(), b.components()[2].get());
    b.addComponent<Waiter>(); // the copy changed: still its first Waiter
    EXPECT_EQ(b.getComponent<Waiter>(), b.components()[2].get());
    GameObject& c = engine.instantiate(b); // a copy of a live copy
    engine.destroy(b);
    frames(1);
    EXPECT_EQ(c.getComponent<Waiter>(), c.components()[2].get());
    EXPECT_EQ(c.getComponent<Ordered>(), c.components()[1].get());
}

// A scene loaded over another before any frame ran: the first scene's behaviours never started and
// went with it, and the start pass of the next frame starts only the new scene's, in their order.
TEST_F(TraceFixture, SceneReplacedBeforeItsStartsRunStartsOnlyTheNewScene) {
    auto mk = [](Engine& e, std::string id, int order) {
        auto& b = e.create(id).addComponent<Ordered>();
        b.id = id;
        b.order = order;
    };
    engine.registerScene(0, "first", [&](Engine& e) {
        mk(e, "old-a", 5);
        mk(e, "old-b", 1);
    });
    engine.registerScene(1, "second", [&](Engine& e) {
        mk(e, "new-late", 9);
        mk(e, "new-early", 2);
    });
    ASSERT_TRUE(engine.loadSceneNow("first"));
    ASSERT_TRUE(engine.loadSceneNow("second"));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"new-early.start", "new-late.start"}));
}

TEST_F(TraceFixture, RoutineWaitingForPhysicsStepResumesAfterThatStep) {
    auto& w = engine.create("w").addComponent<Waiter>();
    frames(1); // start
    log.clear();
    w.startRoutine(w.physicsWait());
    ASSERT_EQ(log, (std::vector<std::string>{"begin"}));
    // Frames of 1/60 s: the first physics step is due once 0.02 s have accumulated.
    while (std::find(log.begin(), log.end(), "after-step") == log.end()) frames(1);
    auto fixedAt = std::find(log.begin(), log.end(), "fixed");
    auto resumedAt = std::find(log.begin(), log.end(), "after-step");
    ASSERT_NE(fixedAt, log.end());
    EXPECT_LT(fixedAt, resumedAt);
    // ...and before the frame updates of the same frame.
    EXPECT_EQ(*(resumedAt + 1), "update");
}

TEST_F(TraceFixture, TinySecondsWaitResumesOnTheNextFrameNotTheSame) {
    auto& w = engine.create("w").addComponent<Waiter>();
    frames(1);
    w.startRoutine(w.tinyWait(0.00001f));
    EXPECT_EQ(std::count(log.begin(), log.end(), "seconds"), 0);
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "seconds"), 1);
}

TEST_F(TraceFixture, SecondsWaitUsesGameTime) {
    auto& w = engine.create("w").addComponent<Waiter>();
    frames(1);
    w.startRoutine(w.tinyWait(0.5f));
    frames(29); // 0.483 s
    EXPECT_EQ(std::count(log.begin(), log.end(), "seconds"), 0);
    frames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "seconds"), 1);
}

TEST_F(TraceFixture, EndOfFrameWaitResumesThisFrameThenNext) {
    auto& w = engine.create("w").addComponent<Waiter>();
    frames(1);
    log.clear();
    w.startRoutine(w.endOfFrame()); // started outside a frame: the next end of frame is frame 2's
    frames(1);
    ASSERT_EQ(std::count(log.begin(), log.end(), "eof"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "eof2"), 0); // not twice in one end-of-frame phase
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "eof2"), 1);
}

TEST_F(TraceFixture, NestedRoutineRunsToItsEndBeforeTheCallerContinues) {
    auto& w = engine.create("w").addComponent<Waiter>();
    frames(1);
    log.clear();
    w.startRoutine(w.outer());
    frames(1);
    std::erase(log, "update");
    std::erase(log, "fixed");
    EXPECT_EQ(log, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after"}));
}

TEST_F(TraceFixture, DeactivationStopsRoutinesButDisablingDoesNot) {
    GameObject& o = engine.create("w");
    auto& w = o.addComponent<Waiter>();
    int counter = 0;
    w.startRoutine(w.forever(&counter));
    frames(2);
    int before = counter;
    w.setEnabled(false);
    frames(2);
    EXPECT_EQ(counter, before + 2) << "a disabled behaviour keeps its routines";
    o.setActive(false);
    frames(2);
    EXPECT_EQ(counter, before + 2) << "deactivation stops them";
    o.setActive(true);
    frames(2);
    EXPECT_EQ(counter, before + 2) << "and they do not come back";
}

TEST_F(TraceFixture, DestroyingTheParentStopsRoutinesOfChildren) {
    GameObject& p = engine.create("p");
    GameObject& c = engine.create("c", &p);
    auto& w = c.addComponent<Waiter>();
    int counter = 0;
    w.startRoutine(w.forever(&counter));
    frames(1);
    int before = counter;
    engine.destroy(p);
    frames(3);
    EXPECT_LE(counter, before + 1);
}

TEST_F(TraceFixture, ReferencesOfDestroyedObjectsCompareEqualToNone) {
    GameObject& o = engine.create("o");
    GameObject& child = engine.create("child", &o);
    ObjectRef r = o.ref(), rc = child.ref();
    Ref<Hooks> h(&o.addComponent<Hooks>());
    engine.destroy(o);
    EXPECT_TRUE(r.alive()) << "still there until the end of the frame";
    frames(1);
    EXPECT_FALSE(r.alive());
    EXPECT_TRUE(r == ObjectRef{});
    EXPECT_TRUE(rc == nullptr);
    EXPECT_TRUE(h == nullptr);
    // A new object in the reused slot is not reachable through the old handle.
    GameObject& again = engine.create("again");
    EXPECT_FALSE(r.alive());
    EXPECT_NE(again.ref(), r);
}

TEST_F(TraceFixture, DelayedDestructionWaitsInGameTime) {
    GameObject& o = engine.create("o");
    ObjectRef r = o.ref();
    engine.destroy(o, 1.0f);
    frames(55);
    EXPECT_TRUE(r.alive());
    frames(10);
    EXPECT_FALSE(r.alive());
}

TEST_F(TraceFixture, DelayedCallRunsTheNamedOperation) {
    struct Caller : ComponentOf<Caller, Behaviour> {
        int calls = 0;
        bool call(std::string_view op) override {
            if (op != "StartFall") return false;
            ++calls;
            return true;
        }
    };
    auto& c = engine.create("c").addComponent<Caller>();
    c.invoke("StartFall", 0.4f);
    EXPECT_TRUE(c.isInvoking("StartFall"));
    frames(20); // 0.333 s
    EXPECT_EQ(c.calls, 0);
    frames(10);
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.isInvoking());
}

TEST_F(TraceFixture, LookupsHideInactiveObjectsButChildLookupFindsThem) {
    GameObject& canvas = engine.create("Canvas");
    GameObject& panel = engine.create("LevelCleared", &canvas);
    engine.create("Button", &panel);
    panel.setActive(false);
    EXPECT_EQ(engine.find("LevelCleared"), nullptr);
    EXPECT_EQ(canvas.findChild("LevelCleared"), &panel);
    EXPECT_NE(canvas.findChild("LevelCleared/Button"), nullptr);
    panel.setActive(true);
    EXPECT_EQ(engine.find("LevelCleared"), &panel);
    EXPECT_NE(engine.find("Canvas/LevelCleared/Button"), nullptr);
    panel.setTag("Mesh");
    EXPECT_EQ(engine.findWithTag("Mesh"), &panel);
    canvas.setActive(false);
    EXPECT_EQ(engine.findWithTag("Mesh"), nullptr);
}

// Slots freed by earlier objects are handed out again in reverse; lookups still answer in creation order,
// so a scene finds its objects in the same order whether or not another scene ran before it.
TEST_F(TraceFixture, LookupsAnswerInCreationOrderWhenSlotsAreReused) {
    for (int i = 0; i < 3; ++i) engine.create("Old" + std::to_string(i)).setTag("Old");
    for (GameObject* o : engine.findAllWithTag("Old")) engine.destroy(*o);
    engine.frame(1 / 60.f);
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = engine.create("Ball");
        o.setTag("Red");
        o.setLayer(9);
        made.push_back(&o);
    }
    EXPECT_EQ(engine.findAllWithTag("Red"), made);
    EXPECT_EQ(engine.findAllOnLayer(9), made);
    EXPECT_EQ(engine.findWithTag("Red"), made.front());
    EXPECT_EQ(engine.find("Ball"), made.front());
}

TEST_F(TraceFixture, ActiveFlagsEventsAreLogged) {
    GameObject& p = engine.create("Panel");
    engine.events().take();
    p.setActive(false);
    p.setActive(true);
    auto ev = engine.events().take();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]["type"], "hidden");
    EXPECT_EQ(ev[1]["type"], "shown");
    EXPECT_EQ(ev[1]["object"], "Panel");
}

TEST_F(TraceFixture, TemplateCopiesCarryCurrentFieldValuesAndChildren) {
    GameObject& tmpl = engine.createTemplate("ball");
    auto& h = tmpl.addComponent<Hooks>();
    h.id = "first";
    engine.create("sprite", &tmpl).setLocalPosition({1, 2});
    tmpl.setLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(log.empty()) << "templates never run behaviours";
    EXPECT_EQ(engine.findWithTag("Untagged"), nullptr) << "templates are not part of the scene";

    GameObject& a = engine.instantiate(tmpl);
    EXPECT_EQ(a.getComponent<Hooks>()->id, "first");
    h.id = "second";
    tmpl.setLocalScale({0.8f, 0.8f, 1});
    GameObject& b = engine.instantiate(tmpl, Vec3{3, 4});
    EXPECT_EQ(b.getComponent<Hooks>()->id, "second");
    EXPECT_FLOAT_EQ(b.localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(a.localScale().x, 0.5f);
    ASSERT_EQ(b.childCount(), 1);
    EXPECT_FLOAT_EQ(b.child(0)->position().x, 3 + 0.8f * 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first.awake", "first.enable", "second.awake", "second.enable"}));
}

TEST_F(TraceFixture, WorldTransformFollowsMovedAndRotatedParents) {
    GameObject& field = engine.create("-Meshes");
    GameObject& cell = engine.create("cell", &field);
    cell.setLocalPosition({1, 0, 0});
    field.setPosition({0, 2, 0});
    EXPECT_FLOAT_EQ(cell.position().x, 1);
    EXPECT_FLOAT_EQ(cell.position().y, 2);
    field.setLocalRotation(90); // counter-clockwise
    EXPECT_NEAR(cell.position().x, 0, 1e-5);
    EXPECT_NEAR(cell.position().y, 3, 1e-5);
    EXPECT_NEAR(cell.rotation(), 90, 1e-5);
    // Re-parenting keeps the world position.
    cell.setParent(nullptr);
    EXPECT_NEAR(cell.position().y, 3, 1e-5);
    EXPECT_NEAR(cell.localPosition().y, 3, 1e-5);
    auto v = cell.transformVersion();
    field.setPosition({5, 5});
    EXPECT_EQ(cell.transformVersion(), v) << "no longer a child";
}

TEST_F(TraceFixture, SceneLoadReplacesObjectsButKeepsSurvivors) {
    int builds = 0;
    engine.registerScene(1, "map", [&](Engine& e) {
        ++builds;
        auto& h = e.create("MapThing").addComponent<Hooks>();
        h.id = "map"; // set after adding: awake sees scene data
    });
    engine.registerScene(2, "game", [&](Engine& e) { e.create("GameThing"); });
    ASSERT_TRUE(engine.loadSceneNow("map"));
    EXPECT_EQ(log.front(), "map.awake");
    GameObject& keep = engine.create("SoundBase");
    engine.dontDestroyOnLoad(keep);
    ASSERT_TRUE(engine.loadScene(2));
    EXPECT_NE(engine.find("MapThing"), nullptr) << "loading waits for the end of the frame";
    frames(1);
    EXPECT_EQ(engine.find("MapThing"), nullptr);
    EXPECT_NE(engine.find("GameThing"), nullptr);
    EXPECT_NE(engine.find("SoundBase"), nullptr);
    EXPECT_EQ(engine.sceneName(), "game");
    EXPECT_EQ(engine.sceneIndex(), 2);
    EXPECT_FALSE(engine.loadScene("nowhere"));
}

TEST_F(TraceFixture, ComponentRemovalWaitsForTheEndOfTheFrame) {
    GameObject& o = engine.create("ball");
    auto& h = o.addComponent<Hooks>();
    frames(1);
    engine.destroyComponent(h);
    EXPECT_NE(o.getComponent<Hooks>(), nullptr);
    frames(1);
    EXPECT_EQ(o.getComponent<Hooks>(), nullptr);
    EXPECT_EQ(log.back(), "h.destroy");
    EXPECT_TRUE(o.ref().alive());
}

// A handle to a component that is removed from a live object resolves to nothing from the end of that
// frame, even when a component of the same type takes its place (possibly at the same address); handles to
// the object's other components, and to copies of the component, keep working.
TEST_F(TraceFixture, ComponentHandlesResolveToNothingOnceTheComponentIsRemoved) {
    GameObject& o = engine.create("ball");
    auto& kept = o.addComponent<Ordered>();
    auto& removed = o.addComponent<Hooks>();
    const Ref<Hooks> gone(&removed);
    const Ref<Behaviour> goneAsBase(&removed);
    const Ref<Ordered> stays(&kept);
    frames(1);
    GameObject& copy = engine.instantiate(o, Vec3{});
    const Ref<Hooks> copied(copy.getComponent<Hooks>());
    ASSERT_TRUE(copied);
    engine.destroyComponent(removed);
    EXPECT_EQ(gone.get(), &removed) << "still there until the end of the frame";
    frames(1);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_TRUE(gone == nullptr);
    EXPECT_FALSE(goneAsBase);
    EXPECT_EQ(stays.get(), &kept);
    EXPECT_EQ(copied.get(), copy.getComponent<Hooks>()) << "the copy is a component of its own";
    EXPECT_TRUE(o.ref().alive());
    for (int i = 0; i < 8; ++i) { // a new Hooks on the same object, often at the freed address
        auto& fresh = o.addComponent<Hooks>();
        EXPECT_EQ(gone.get(), nullptr) << "attempt " << i;
        EXPECT_EQ(Ref<Hooks>(&fresh).get(), &fresh);
        engine.destroyComponent(fresh);
        frames(1);
    }
    EXPECT_EQ(Ref<Hooks>(nullptr).get(), nullptr);
}

// getComponent remembers its answers; every change of the list must show through.
TEST_F(TraceFixture, ComponentLookupFollowsTheList) {
    GameObject& t = engine.createTemplate("t");
    EXPECT_EQ(t.getComponent<Hooks>(), nullptr); // a remembered "none"
    auto& h = t.addComponent<Hooks>();
    EXPECT_EQ(t.getComponent<Hooks>(), &h);
    EXPECT_EQ(t.getComponent<Behaviour>(), &h); // a base finds the first component of that kind
    GameObject& copy = engine.instantiate(t, Vec3{});
    ASSERT_NE(copy.getComponent<Hooks>(), nullptr);
    EXPECT_NE(copy.getComponent<Hooks>(), &h); // the copy's own, never the template's
    EXPECT_EQ(&copy.getComponent<Hooks>()->gameObject(), &copy);
    engine.destroyComponent(*copy.getComponent<Hooks>());
    frames(1);
    EXPECT_EQ(copy.getComponent<Behaviour>(), nullptr);
    EXPECT_EQ(t.getComponent<Hooks>(), &h);
}

// Replacing an engine builds the new one before the old one goes: the new one stays current.
TEST(EngineLifetime, ANewerEngineStaysCurrentWhenAnOlderOneGoes) {
    auto older = std::make_unique<Engine>();
    auto newer = std::make_unique<Engine>();
    GameObject& o = newer->create("kept");
    const ObjectRef ref = o.ref();
    older = std::make_unique<Engine>(); // a third engine, then the first one dies
    EXPECT_EQ(Engine::currentOrNull(), older.get());
    older.reset();
    EXPECT_EQ(Engine::currentOrNull(), newer.get());
    EXPECT_EQ(ref.get(), &o);
    newer.reset();
    EXPECT_EQ(Engine::currentOrNull(), nullptr);
}

// A handle kept from an engine that has gone resolves to nothing in the next one, even when an object
// of the new engine sits in the same slot.
TEST(EngineLifetime, HandlesFromAnEngineThatWentResolveToNothing) {
    auto first = std::make_unique<Engine>();
    GameObject& old = first->create("old");
    const ObjectRef ref = old.ref();
    const Ref<Hooks> hooks(&old.addComponent<Hooks>());
    first.reset();
    Engine second;
    GameObject& fresh = second.create("fresh");
    fresh.addComponent<Hooks>();
    ASSERT_EQ(fresh.ref().index(), ref.index()); // the same slot
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(hooks.get(), nullptr);
}

TEST_F(TraceFixture, ActiveCountFollowsActivationCreationAndDestruction) {
    std::size_t base = engine.activeCount();
    GameObject& p = engine.create("p");
    engine.create("c", &p);
    engine.createTemplate("t"); // templates are not in the scene
    EXPECT_EQ(engine.activeCount(), base + 2);
    p.setActive(false);
    EXPECT_EQ(engine.activeCount(), base);
    p.setActive(true);
    engine.destroy(p);
    frames(1);
    EXPECT_EQ(engine.activeCount(), base);
}
