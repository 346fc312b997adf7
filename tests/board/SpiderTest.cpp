// Spiders: their arrival at level start and with the combo, the upgrade when the places are full,
// hits by balls (points, sounds, the ball a colour 2 spider drops), and their departure.
#include "support/ShotFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "balls/ball.h"
#include "board/Bug.h"
#include "core/Layers.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/SpriteRenderer.h"

using namespace scenario;

namespace {

// A small field high up, so that nothing of it is near the spiders' places or the shots below it.
std::string smallField() {
    return tileMapLevel({{"GM", "0"}, {"LMT", "30"}, {"STAR1", "100"}, {"STAR2", "200"}, {"STAR3", "400"}},
                        {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}});
}

class SpiderTest : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        start(smallField());
    }
    hx::GameObject& places() { return named(ObjectNames::Spiders); }
    // The spiders on the places: the first child of every taken place.
    std::vector<Bug*> seated() {
        std::vector<Bug*> out;
        for (auto* place : places().children())
            if (place->childCount() > 0)
                if (auto* b = place->child(0)->getComponent<Bug>()) out.push_back(b);
        return out;
    }
    // Every spider in the scene: on a place, just made (not yet set off) or leaving.
    std::vector<Bug*> allSpiders() {
        std::vector<Bug*> out = seated();
        for (auto* root : e().roots())
            if (auto* b = root->getComponent<Bug>(); b && !root->destroyPending()) out.push_back(b);
        return out;
    }
    int takenPlaces() {
        int n = 0;
        for (auto* place : places().children()) n += place->childCount() > 0;
        return n;
    }
    // Level start, the panel dismissed, and time for the two first spiders to sit down.
    void playAndSettle() {
        run("play");
        seconds(3);
        ASSERT_EQ(seated().size(), 2u);
        for (Bug* b : seated()) ASSERT_TRUE(b->settled());
    }
    // A field ball to hit spiders with, far from everything (its behaviour disabled, as in the field).
    hx::GameObject& aBall() {
        hx::GameObject* b = builder().createBall({0, 3.5f, 0}, BallColor::red, false, 1);
        EXPECT_NE(b, nullptr);
        return *b;
    }
    void hit(Bug& spider, hx::GameObject& by) {
        hx::Collision2D c;
        c.gameObject = &by;
        spider.onCollisionEnter(c);
    }
    std::vector<int> popupValues() {
        std::vector<int> out;
        for (const auto& ev : eventsOf("popup")) out.push_back(ev.value("value", -1));
        return out;
    }
    // Balls falling out of the field (the layer of falling balls), not yet destroyed.
    std::vector<hx::GameObject*> fallingBalls() {
        std::vector<hx::GameObject*> out;
        for (auto* o : e().findAllOnLayer(Layers::Falling))
            if (!o->destroyPending() && ObjectNames::startsWith(o->name(), ObjectNames::BallPrefix)) out.push_back(o);
        return out;
    }
    static bool solid(Bug& b) {
        auto* circle = b.gameObject().getComponent<hx::CircleCollider2D>();
        return circle && !circle->isTrigger();
    }
    std::string spriteOf(Bug& b) { return b.gameObject().getComponent<hx::SpriteRenderer>()->sprite.name; }
};

TEST_F(SpiderTest, TwoSpidersComeInFromBothSidesAndSitOnTwoDifferentPlaces) {
    frames(1); // the spiders made at the builder's start set off in their first frame
    std::vector<Bug*> coming = seated();
    ASSERT_EQ(coming.size(), 2u);
    std::vector<float> startX;
    for (Bug* b : coming) {
        startX.push_back(b->gameObject().position().x);
        EXPECT_NEAR(b->gameObject().position().y, -3, 0.05f);
        EXPECT_FALSE(solid(*b)) << "an arriving spider lets balls through";
        EXPECT_EQ(b->color, 0);
        EXPECT_EQ(spriteOf(*b), b->textures.at(0).name);
    }
    std::sort(startX.begin(), startX.end());
    EXPECT_NEAR(startX[0], -10, 0.05f);
    EXPECT_NEAR(startX[1], 10, 0.05f);
    EXPECT_NE(coming[0]->gameObject().parent(), coming[1]->gameObject().parent());

    // The flight takes 1/0.6 to 1/0.4 s; it climbs above its start on the way and ends on the place.
    std::vector<float> highest(2, -100);
    double elapsed = 0;
    while (elapsed < 1.6) {
        frames(1);
        elapsed += 1.0 / 60;
        for (int i = 0; i < 2; ++i)
            highest[std::size_t(i)] =
                std::max(highest[std::size_t(i)], coming[std::size_t(i)]->gameObject().position().y);
    }
    for (Bug* b : coming) EXPECT_FALSE(b->settled()) << "no flight is over before 1/0.6 s";
    while (elapsed < 2.55) {
        frames(1);
        elapsed += 1.0 / 60;
        for (int i = 0; i < 2; ++i)
            highest[std::size_t(i)] =
                std::max(highest[std::size_t(i)], coming[std::size_t(i)]->gameObject().position().y);
    }
    for (int i = 0; i < 2; ++i) {
        Bug& b = *coming[std::size_t(i)];
        EXPECT_TRUE(b.settled());
        EXPECT_TRUE(solid(b));
        const hx::Vec3 place = b.gameObject().parent()->position();
        EXPECT_NEAR(b.gameObject().position().x, place.x, 1e-4);
        EXPECT_NEAR(b.gameObject().position().y, place.y, 1e-4);
        // Halfway the path is 3 above where it set off (y = -3): at 0, well above every place.
        EXPECT_GT(highest[std::size_t(i)], -0.1f);
        EXPECT_LT(highest[std::size_t(i)], 1.0f);
    }
}

// The height curve of the flights: level at both ends, through the rise at the middle, held after.
TEST(SpiderPath, TheArcRisesThreeAtTheMiddleAndIsLevelAtBothEnds) {
    struct Case {
        float from, to;
    };
    for (const Case c : {Case{-3.f, 0.f}, Case{1.5f, 10.f}, Case{0.f, 0.f}, Case{-0.75f, 10.f}}) {
        SCOPED_TRACE(c.from);
        const hx::AnimationCurve a = Bug::arc(c.from, c.to);
        EXPECT_FLOAT_EQ(a.evaluate(0), c.from);
        EXPECT_NEAR(a.evaluate(0.5f), c.from + 3, 1e-5);
        EXPECT_FLOAT_EQ(a.evaluate(1), c.to);
        EXPECT_FLOAT_EQ(a.evaluate(1.7f), c.to);
        // Slopes are judged against the mean slope of the steeper half: a curve drawn straight
        // between its keys would be off by about that much.
        const float mean = std::max(3 / 0.5f, std::abs(c.to - (c.from + 3)) / 0.5f);
        const float h = 1e-3f, tolerance = 0.05f * mean;
        EXPECT_NEAR((a.evaluate(h) - a.evaluate(0)) / h, 0, tolerance) << "level at the start";
        EXPECT_NEAR((a.evaluate(1) - a.evaluate(1 - h)) / h, 0, tolerance) << "level at the end";
        // Smooth through the middle: the slopes just before and after the key agree.
        const float before = (a.evaluate(0.5f) - a.evaluate(0.5f - h)) / h;
        const float after = (a.evaluate(0.5f + h) - a.evaluate(0.5f)) / h;
        EXPECT_NEAR(before, after, tolerance);
    }
}

TEST_F(SpiderTest, CombosFillTheSixPlacesThenTheNextUpgradesAPlainSpider) {
    playAndSettle();
    mainscript::lastBall = {0.5f, 1.0f, 0};
    for (int combo = 1; combo <= 4; ++combo) {
        SCOPED_TRACE(combo);
        controller().ComboCount(combo);
        // The new spider waits where the last shot came to rest until its first frame.
        std::vector<Bug*> fresh;
        for (auto* root : e().roots())
            if (auto* b = root->getComponent<Bug>()) fresh.push_back(b);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_NEAR(fresh[0]->gameObject().position().x, 0.5f, 1e-4);
        EXPECT_NEAR(fresh[0]->gameObject().position().y, 1.0f, 1e-4);
        frames(1);
        EXPECT_EQ(takenPlaces(), 2 + combo);
    }
    auto colours = [&] {
        std::multiset<int> out;
        for (Bug* b : seated()) out.insert(b->color);
        return out;
    };
    EXPECT_EQ(colours(), (std::multiset<int>{0, 0, 0, 0, 0, 1})) << "combo 3 brings a colour 1 spider";

    // Six places taken: each further call turns one plain spider into colour 1, and none is added.
    for (int upgraded = 2; upgraded <= 6; ++upgraded) {
        builder().CreateBug({0, 0, 0}, 5);
        frames(1);
        EXPECT_EQ(allSpiders().size(), 6u);
        EXPECT_EQ(int(colours().count(1)), upgraded);
    }
    builder().CreateBug({0, 0, 0}, 5);
    frames(1);
    EXPECT_EQ(colours(), (std::multiset<int>{1, 1, 1, 1, 1, 1})) << "with no plain spider nothing happens";
    EXPECT_EQ(allSpiders().size(), 6u);
    for (Bug* b : seated()) EXPECT_EQ(spriteOf(*b), b->textures.at(1).name);
}

// The combo count a spider finds when it starts sets its colour: multiples of 3 give 1, of 5 give 2.
TEST_F(SpiderTest, TheComboCountChoosesTheColourOfANewSpider) {
    playAndSettle();
    struct Case {
        int combo, colour;
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 2}, {6, 1}, {7, 0}, {9, 1}, {10, 2}, {15, 2}, {30, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        const auto before = seated();
        controller().ComboCount(c.combo);
        frames(1);
        Bug* added = nullptr;
        for (Bug* b : seated())
            if (std::find(before.begin(), before.end(), b) == before.end()) added = b;
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->color, c.colour);
        EXPECT_EQ(spriteOf(*added), added->textures.at(std::size_t(c.colour)).name);
        e().destroy(added->gameObject()); // keep a place free for the next case
        frames(1);
    }
}

TEST_F(SpiderTest, AHitPaysTheBaseTimesTheBallsSpiderCountTimesTheColour) {
    playAndSettle();
    Bug& spider = *seated().at(0);
    struct Case {
        int colour, hitsBefore, points;
    };
    const Case cases[] = {{0, 0, 25}, {0, 1, 50}, {0, 2, 50}, {1, 0, 50}, {1, 1, 100}, {2, 0, 75}, {2, 1, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << ", hits before " << c.hitsBefore);
        hx::GameObject& shot = aBall();
        shot.getComponent<ball>()->HitBug1(c.hitsBefore);
        spider.ChangeColor(c.colour);
        const int scoreBefore = mainscript::Score();
        const std::size_t popupsBefore = popupValues().size();
        hit(spider, shot);
        const auto popups = popupValues();
        ASSERT_EQ(popups.size(), popupsBefore + 1);
        EXPECT_EQ(popups.back(), c.points);
        EXPECT_EQ(mainscript::Score(), scoreBefore + c.points);
        EXPECT_EQ(shot.getComponent<ball>()->HitBug1(), std::min(c.hitsBefore + 1, 2));
        // The popup stands where the spider is.
        hx::GameObject& canvas = named(ObjectNames::CanvasScore);
        ASSERT_GT(canvas.childCount(), 0);
        const hx::Vec3 at = canvas.child(canvas.childCount() - 1)->position();
        EXPECT_NEAR(at.x, spider.gameObject().position().x, 1e-3);
        EXPECT_NEAR(at.y, spider.gameObject().position().y, 1e-3);
        seconds(0.5); // the recoil ends and the hit sound window closes
        e().destroy(shot);
        for (auto* f : fallingBalls()) e().destroy(*f);
        frames(1);
    }
}

TEST_F(SpiderTest, AColourTwoSpiderDropsOneFallingBallAndBecomesColourOne) {
    playAndSettle();
    Bug& spider = *seated().at(0);
    spider.ChangeColor(2);
    const hx::Vec3 seat = spider.gameObject().position();
    const auto& combo = SoundBase::Instance->combo;
    ASSERT_GT(combo.size(), 5u);
    const int comboSoundsBefore = countOf(sounds(), combo[5]);

    hx::GameObject& shot = aBall();
    hit(spider, shot);
    EXPECT_EQ(spider.color, 1);
    EXPECT_EQ(spriteOf(spider), spider.textures.at(1).name);
    EXPECT_EQ(countOf(sounds(), combo[5]), comboSoundsBefore + 1);
    auto dropped = fallingBalls();
    ASSERT_EQ(dropped.size(), 1u);
    hx::ObjectRef drop = dropped[0]->ref();
    EXPECT_NEAR(drop->position().x, seat.x, 1e-3);
    EXPECT_NEAR(drop->position().y, seat.y + 1, 1e-3);
    EXPECT_EQ(drop->parent(), nullptr);
    EXPECT_NE(hx::Physics2D::rigidbody(*drop), nullptr);

    // The dropped ball falls through its own spider (falling balls never meet spiders).
    const int hitSounds = countOf(sounds(), SoundBase::Instance->bug);
    const int popups = int(popupValues().size());
    for (int i = 0; i < 90 && drop.alive(); ++i) frames(1);
    EXPECT_TRUE(!drop.alive() || drop->position().y < seat.y - 1) << "the ball did not fall past the spider";
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->bug), hitSounds);
    EXPECT_EQ(spider.color, 1);

    // A second hit pays as colour 1 and releases nothing.
    seconds(0.5);
    hx::GameObject& second = aBall();
    const std::size_t fallingBefore = fallingBalls().size();
    hit(spider, second);
    EXPECT_EQ(fallingBalls().size(), fallingBefore);
    EXPECT_EQ(spider.color, 1);
    EXPECT_EQ(popupValues().back(), 50);
    EXPECT_GE(int(popupValues().size()), popups + 1);
}

TEST_F(SpiderTest, FiveHitsWithinAThirdOfASecondAreHeardFourTimes) {
    playAndSettle();
    std::vector<Bug*> two = seated();
    const std::string& clip = SoundBase::Instance->bug;
    const int before = countOf(sounds(), clip);
    hx::GameObject& shot = aBall();
    // Five hits spread over 0.25 s, on both spiders: the count is shared.
    for (int i = 0; i < 5; ++i) {
        hit(*two[std::size_t(i % 2)], shot);
        if (i < 4) seconds(0.0625);
    }
    EXPECT_EQ(countOf(sounds(), clip), before + 4);
    EXPECT_EQ(controller().bugSounds, 5);
    // Once the window of the first hits has passed, a hit is heard again and the count falls back.
    seconds(0.35);
    EXPECT_EQ(controller().bugSounds, 0);
    hit(*two[0], shot);
    EXPECT_EQ(countOf(sounds(), clip), before + 5);
    seconds(0.35);
    EXPECT_EQ(controller().bugSounds, 0);
}

// The same straight shot up: a sitting spider in its path sends it back and pays, a spider still
// arriving there lets it through.
TEST_F(SpiderTest, AShotBouncesOffASittingSpiderAndPassesAnArrivingOne) {
    playAndSettle();
    run("idle");
    const hx::Vec3 launcher = controller().boxCatapult->position();
    const hx::Vec3 inPath{launcher.x, -2.0f, 0};
    const std::string shootUp = "shoot " + std::to_string(launcher.x) + " 3";
    auto loaded = [&] {
        hx::GameObject* held = controller().boxCatapult->getComponent<Grid>()->Busy();
        EXPECT_NE(held, nullptr) << "no ball ready";
        return held ? held->ref() : hx::ObjectRef{};
    };

    // Sitting: a settled spider's place moved into the path for this shot.
    Bug& sitting = *seated().at(0);
    hx::GameObject& place = *sitting.gameObject().parent();
    const hx::Vec3 home = place.position();
    place.setPosition(inPath);
    frames(2);
    const std::size_t popupsBefore = popupValues().size();
    hx::ObjectRef first = loaded();
    run(shootUp);
    float top = -100;
    bool cameBack = false;
    for (int i = 0; i < 60 && first.alive(); ++i) {
        frames(1);
        if (!first.alive()) break;
        top = std::max(top, first->position().y);
        if (first->position().y < top - 0.5f) cameBack = true;
        if (first->getComponent<ball>()->HitBug1() == 1) {
            EXPECT_LT(first->position().y, inPath.y);
        }
    }
    EXPECT_LT(top, inPath.y) << "the shot went through a sitting spider";
    EXPECT_TRUE(cameBack) << "the shot did not bounce back";
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->bug), 1);
    const auto popups = popupValues();
    ASSERT_GT(popups.size(), popupsBefore);
    EXPECT_EQ(popups[popupsBefore], 25);
    place.setPosition(home);
    seconds(1); // the rebound was a shot without a burst: the field's refresh after a miss comes first
    run("idle");

    // Arriving: made right in the path; it has hardly moved when the shot gets there.
    mainscript::lastBall = inPath;
    controller().ComboCount(1);
    frames(1);
    Bug* arriving = nullptr;
    for (Bug* b : seated())
        if (!b->settled()) arriving = b;
    ASSERT_NE(arriving, nullptr);
    hx::ObjectRef second = loaded();
    run(shootUp);
    float highest = -100;
    for (int i = 0; i < 30 && second.alive(); ++i) {
        frames(1);
        if (!second.alive()) break;
        highest = std::max(highest, second->position().y);
        if (second->position().y > inPath.y && second->position().y < inPath.y + 0.5f) {
            EXPECT_LT(std::abs(second->position().x - arriving->gameObject().position().x), 0.5f)
                << "not in the spider's way";
        }
    }
    EXPECT_GT(highest, inPath.y + 1) << "the shot did not get past the arriving spider";
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->bug), 1) << "no second hit";
    if (second.alive()) {
        EXPECT_EQ(second->getComponent<ball>()->HitBug1(), 0);
    }
}

// A shot knocked back into a pot by a spider never comes to rest; it must still cost its move, or the
// same rebound could be played for free points again and again.
TEST_F(SpiderTest, AShotKnockedBackIntoAPotCostsItsMove) {
    playAndSettle();
    run("idle");
    const hx::Vec3 launcher = controller().boxCatapult->position();
    Bug& sitting = *seated().at(0);
    sitting.gameObject().parent()->setPosition({launcher.x, -2.0f, 0});
    frames(2);
    const float movesBefore = LevelData::LimitAmount;
    const std::size_t shotsBefore = eventsOf("shot").size();
    hx::GameObject* held = controller().boxCatapult->getComponent<Grid>()->Busy();
    ASSERT_NE(held, nullptr);
    hx::ObjectRef shot = held->ref();
    run("shoot " + std::to_string(launcher.x) + " 3");
    for (int i = 0; i < 600 && shot.alive(); ++i) frames(1);
    ASSERT_FALSE(shot.alive()) << "the knocked-back shot never left play";
    run("idle");
    EXPECT_EQ(LevelData::LimitAmount, movesBefore - 1);
    ASSERT_EQ(eventsOf("shot").size(), shotsBefore + 1);
    EXPECT_EQ(eventsOf("shot").back().value("group", -1), 1) << "resolved as a shot without a burst";
    EXPECT_EQ(controller().ComboCount(), 0);
}

TEST_F(SpiderTest, AfterAMissTwoSpidersFlyUpAndAreGone) {
    playAndSettle();
    mainscript::lastBall = {0, 0, 0};
    controller().ComboCount(1);
    frames(1);
    ASSERT_EQ(takenPlaces(), 3);
    const int leavesBefore = countOf(sounds(), SoundBase::Instance->bugDissapier);
    std::vector<hx::ObjectRef> before;
    for (Bug* b : seated()) before.push_back(b->gameObject().ref());

    controller().ComboCount(0);
    EXPECT_EQ(takenPlaces(), 1);
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->bugDissapier), leavesBefore + 2);
    std::vector<Bug*> leaving;
    for (auto& r : before)
        if (auto* b = r->getComponent<Bug>(); b->leaving()) leaving.push_back(b);
    ASSERT_EQ(leaving.size(), 2u);
    std::vector<hx::Vec3> from;
    for (Bug* b : leaving) {
        EXPECT_EQ(b->gameObject().parent(), nullptr);
        from.push_back(b->gameObject().position());
    }
    seconds(1.2);
    for (std::size_t i = 0; i < 2; ++i) {
        const hx::Vec3 now = leaving[i]->gameObject().position();
        EXPECT_NEAR(now.x, from[i].x, 1e-4) << "a leaving spider keeps its x";
        EXPECT_GT(now.y, from[i].y + 2);
    }
    std::vector<hx::ObjectRef> leavingRefs;
    for (Bug* b : leaving) leavingRefs.push_back(b->gameObject().ref());
    seconds(0.6);
    for (auto& r : leavingRefs) EXPECT_FALSE(r.alive()) << "gone once its flight has reached the top";
    EXPECT_EQ(allSpiders().size(), 1u);

    // With one spider left, a miss sends that one, and the second pass finds none.
    controller().ComboCount(0);
    EXPECT_EQ(takenPlaces(), 0);
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->bugDissapier), leavesBefore + 3);
}

} // namespace

namespace {

// The colour's worth shows by text and shape too: the multiplier over the head and, on the spider that
// drops a ball, that ball under it; a hit that uses the drop takes the ball mark away with it.
TEST_F(SpiderTest, EachColourShowsItsWorthByAMarkAsWellAsByColour) {
    playAndSettle();
    Bug& spider = *seated().at(0);
    struct Case {
        int color;
        const char* mark;
        bool drop;
    };
    for (const Case c : {Case{0, "", false}, Case{1, "\u00d72", false}, Case{2, "\u00d73", true}, Case{0, "", false}}) {
        SCOPED_TRACE(c.color);
        spider.ChangeColor(c.color);
        hx::GameObject* mark = spider.gameObject().findChild(Bug::kMarkName);
        hx::GameObject* drop = spider.gameObject().findChild(Bug::kDropName);
        ASSERT_TRUE(mark && drop);
        EXPECT_EQ(mark->activeInHierarchy(), *c.mark != 0);
        EXPECT_EQ(mark->getComponent<hx::TextMesh>()->text, c.mark);
        EXPECT_EQ(drop->activeInHierarchy(), c.drop);
    }
    spider.ChangeColor(2);
    hit(spider, aBall());
    EXPECT_FALSE(spider.gameObject().findChild(Bug::kDropName)->activeInHierarchy()) << "its ball is dropped";
    EXPECT_EQ(spider.gameObject().findChild(Bug::kMarkName)->getComponent<hx::TextMesh>()->text, "\u00d72");
}

} // namespace
