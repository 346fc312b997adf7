/*
 * Plays clips built in code on an Animation component and checks the pose, the events sent and the
 * play state after a known number of frames. Each test fills an AnimationClip, adds it to the
 * component, starts it and steps the engine. The component then changes the transform, sprite or
 * image of its own object and sends operation names to the Listener beside it. Because the usual
 * step of 1/8 s is exact, a test can say on which step a key or event is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/view/SpriteRenderer.h"

namespace hx {
namespace {

// Keeps the operations in the order they arrive, then runs onCall if one is set, which lets a test
// act from inside the animation's own step.
struct Listener : ComponentOf<Listener, Behaviour> {
    std::vector<std::string> calls;
    std::function<void(std::string_view)> onCall;
    bool call(std::string_view op) override {
        calls.emplace_back(op);
        if (onCall) onCall(op);
        return true;
    }
    int count(std::string_view op) const {
        int n = 0;
        for (auto& c : calls) n += c == op;
        return n;
    }
};

// Steps of 1/8 s, exact in binary, so times land on keys.
struct AnimClip : ::testing::Test {
    Engine engine;
    static constexpr float kDt = 0.125f;
    GameObject* obj = nullptr;
    Animation* anim = nullptr;
    Listener* listener = nullptr;
    AnimClip() {
        obj = &engine.create("label");
        anim = &obj->addComponent<Animation>();
        listener = &obj->addComponent<Listener>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
};

TEST_F(AnimClip, KeysGiveTheValueAtEachTime) {
    AnimationClip clip;
    clip.name = "pulse";
    clip.length = 1;
    clip.linear(AnimProperty::PositionX, {{0, 0}, {1, 8}}).linear(AnimProperty::ScaleY, {{0, 1}, {0.5f, 2}, {1, 1}});
    clip.linear(AnimProperty::Rotation, {{0.25f, 0}, {0.75f, 90}});
    anim->addClip(clip);
    ASSERT_TRUE(anim->play("pulse"));
    EXPECT_EQ(obj->localScale().y, 1); // posed at once
    struct Want {
        float x, sy, rot;
    };
    // Row i is the pose at (i + 1) / 8 s. At 0.375 s, x is 8 * 0.375 = 3, the scale is 1 + 0.375 /
    // 0.5 = 1.75, and the rotation is (0.375 - 0.25) / 0.5 * 90 = 22.5. Before its first key and
    // after its last, a track holds that key's value, hence 0 and 90 at the ends of the rotation.
    const Want want[] = {{1, 1.25f, 0},     {2, 1.5f, 0},  {3, 1.75f, 22.5f}, {4, 2, 45},
                         {5, 1.75f, 67.5f}, {6, 1.5f, 90}, {7, 1.25f, 90},    {8, 1, 90}};
    for (int i = 0; i < 8; ++i) {
        steps(1);
        EXPECT_NEAR(obj->localPosition().x, want[i].x, 1e-4f) << "step " << i + 1;
        EXPECT_NEAR(obj->localScale().y, want[i].sy, 1e-4f) << "step " << i + 1;
        EXPECT_NEAR(obj->localRotation(), want[i].rot, 1e-3f) << "step " << i + 1;
    }
    EXPECT_FALSE(anim->isPlaying());
    // A finished clip leaves its last pose in place: x neither returns to 0 nor runs on past 8.
    steps(4);
    EXPECT_NEAR(obj->localPosition().x, 8, 1e-5f);
}

TEST_F(AnimClip, LoopingClipsWrapAndKeepPlaying) {
    AnimationClip clip;
    clip.name = "idle";
    clip.loop = true;
    clip.linear(AnimProperty::PositionY, {{0, 0}, {1, 4}});
    anim->addClip(clip);
    anim->play("idle");
    // No length is set, and the clip wraps at 1 s: 1.25 s becomes 0.25 s, where y is 4 * 0.25 = 1.
    steps(10); // 1.25 s
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_FALSE(anim->isPlaying("other"));
    EXPECT_NEAR(obj->localPosition().y, 1, 1e-4f);
    EXPECT_NEAR(anim->time(), 0.25f, 1e-5f);
}

TEST_F(AnimClip, TheEndOfAClipSendsItsOperationOnce) {
    AnimationClip clip;
    clip.name = "open";
    clip.length = 0.5f;
    clip.onEnd = "OnFinished";
    clip.linear(AnimProperty::ScaleX, {{0, 0}, {0.5f, 1}});
    anim->addClip(clip);
    anim->play("open");
    // Three steps reach 0.375 s. The fourth lands exactly on the length of 0.5 s, and that already
    // counts as the end.
    steps(3);
    EXPECT_EQ(listener->count("OnFinished"), 0);
    steps(1);
    EXPECT_EQ(listener->count("OnFinished"), 1);
    EXPECT_FLOAT_EQ(obj->localScale().x, 1);
    EXPECT_FALSE(anim->isPlaying());
    steps(8);
    EXPECT_EQ(listener->count("OnFinished"), 1);
}

TEST_F(AnimClip, EventsFireOncePerPass) {
    AnimationClip clip;
    clip.name = "blink";
    clip.loop = true;
    clip.event(0, "Start").event(0.5f, "Hit");
    anim->addClip(clip);
    anim->play("blink");
    steps(20); // 2.5 s: the third pass has just reached 0.5 but not passed it
    // Hit was due at 0.5 and 1.5 s, Start at 0, 1 and 2 s. A step covers its starting time but not
    // the time it ends on, so an event on the border between two steps fires once and not twice.
    EXPECT_EQ(listener->count("Hit"), 2);
    EXPECT_EQ(listener->count("Start"), 3);
    steps(1);
    EXPECT_EQ(listener->count("Hit"), 3);
    // One long step crosses two whole passes.
    engine.frame(2.0f);
    // This frame runs from 2.625 s to 4.625 s, over Hit at 3.5 and 4.5 s and Start at 3 and 4 s,
    // so both counts reach 5.
    EXPECT_EQ(listener->count("Hit"), 5);
    EXPECT_EQ(listener->count("Start"), 5);
}

TEST_F(AnimClip, EventsOfANonLoopingClipIncludeTheLastInstant) {
    AnimationClip clip;
    clip.name = "shot";
    clip.length = 0.25f;
    // The events are added latest first but are sent by time, with onEnd after them. Stop lies on
    // the clip's very end, which no later step would pass, so the final step has to include its
    // own end time.
    clip.event(0.25f, "Stop").event(0.125f, "Hit");
    clip.onEnd = "Done";
    anim->addClip(clip);
    anim->play("shot");
    steps(5);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Hit", "Stop", "Done"}));
}

TEST_F(AnimClip, AHandlerThatStopsTheClipEndsTheStep) {
    AnimationClip clip;
    clip.name = "a";
    clip.event(0.1f, "First").event(0.2f, "Second");
    anim->addClip(clip);
    // First is due in the first step and Second in the next. Stopping from inside the handler must
    // hold for the steps that follow, so Second is never sent.
    listener->onCall = [&](std::string_view op) {
        if (op == "First") anim->stop();
    };
    anim->play("a");
    steps(4);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"First"}));
}

TEST_F(AnimClip, FramesAndColoursDriveSpritesAndImages) {
    auto& sr = obj->addComponent<SpriteRenderer>();
    sr.sprite.name = "cat_0";
    auto& img = obj->addComponent<UiImage>("cat_0");
    AnimationClip clip;
    clip.name = "cat_idle";
    clip.length = 1;
    clip.frame(0, "cat_0").frame(0.5f, "cat_1");
    clip.linear(AnimProperty::Alpha, {{0, 1}, {1, 0}});
    clip.linear(AnimProperty::ColorG, {{0, 0.5f}, {1, 0.5f}});
    anim->addClip(clip);
    // Without a name, play starts the clip that was added.
    anim->play();
    steps(3);
    // At 0.375 s the frame of time 0 still holds, as names switch and do not blend, while alpha
    // has fallen to 1 - 0.375 = 0.625. Red has no track, so it keeps its value of 1.
    EXPECT_EQ(sr.sprite.name, "cat_0");
    EXPECT_EQ(img.sprite, "cat_0");
    EXPECT_NEAR(sr.color.a, 0.625f, 1e-5f);
    EXPECT_NEAR(img.color.a, 0.625f, 1e-5f);
    EXPECT_FLOAT_EQ(sr.color.g, 0.5f);
    EXPECT_FLOAT_EQ(sr.color.r, 1.f);
    steps(1);
    // The new frame shows as soon as the time reaches 0.5 s, unlike an event in mid-clip, which
    // waits until its time is passed.
    EXPECT_EQ(sr.sprite.name, "cat_1");
    EXPECT_EQ(img.sprite, "cat_1");
}

TEST_F(AnimClip, PlayAutomaticallyOnShowAndStopOnHide) {
    AnimationClip clip;
    clip.name = "appear";
    clip.loop = true;
    anim->addClip(clip);
    anim->playAutomatically = true;
    EXPECT_FALSE(anim->isPlaying());
    // The flag acts when the object becomes active. The object was active already when the flag
    // was set, so it has to be hidden and shown again to start the clip.
    obj->setActive(false);
    obj->setActive(true);
    EXPECT_TRUE(anim->isPlaying("appear"));
    obj->setActive(false);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->play("missing"));
}

TEST_F(AnimClip, CopiesOfATemplateAnimateOnTheirOwn) {
    auto& tmpl = engine.createTemplate("ball");
    auto& a = tmpl.addComponent<Animation>();
    AnimationClip clip;
    clip.name = "wobble";
    clip.linear(AnimProperty::PositionX, {{0, 0}, {1, 1}});
    a.addClip(clip);
    auto& one = engine.instantiate(tmpl);
    auto& two = engine.instantiate(tmpl);
    // The copy can play wobble without an addClip of its own, because the clips come over from the
    // template.
    one.getComponent<Animation>()->play("wobble");
    steps(4);
    EXPECT_NEAR(one.localPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(two.localPosition().x, 0);
    EXPECT_FALSE(two.getComponent<Animation>()->isPlaying());
    engine.destroy(one);
    steps(2); // the destroyed copy's animation is forgotten safely
    // The two left are the fixture's own animation and the one on the second copy; the template's
    // is not counted.
    EXPECT_EQ(engine.system<AnimationSystem>().size(), 2u);
}

} // namespace
} // namespace hx
